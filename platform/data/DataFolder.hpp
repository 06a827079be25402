#pragma once

#include <string>

namespace Platform::Data {

// Where the game keeps its save files and preference store: the --data-dir folder when one is
// given, else $XDG_DATA_HOME/quillstead, else ~/.local/share/quillstead.
class DataFolder {
public:
    static std::string Resolve(const std::string& overridePath = "");
};

}  // namespace Platform::Data
