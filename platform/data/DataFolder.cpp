/*
 * Builds the data folder's path from an override or the environment, as text only: nothing here
 * creates the folder or checks it.
 */
#include "platform/data/DataFolder.hpp"

#include <cstdlib>

namespace Platform::Data {

std::string DataFolder::Resolve(const std::string& overridePath) {
    // The size test keeps the root: "/" stays "/", while "/data//" becomes "/data".
    auto trimmed = [](std::string path) {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return path;
    };
    if (!overridePath.empty()) return trimmed(overridePath);
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return trimmed(xdg) + "/quillstead";
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) return "";
    return trimmed(home) + "/.local/share/quillstead";
}

}  // namespace Platform::Data
