#pragma once

#include <string>

namespace Platform::Data {

// Where the game keeps its save files and preference store: the --data-dir folder when one is
// given, else $XDG_DATA_HOME/quillstead, else ~/.local/share/quillstead.
class DataFolder {
public:
    // Empty when there is no folder to give: no override, no absolute XDG_DATA_HOME and no HOME.
    // The files must not land in whatever folder the game was started from.
    static std::string Resolve(const std::string& overridePath = "");
};

}  // namespace Platform::Data
