/*
 * Builds fixture paths from the environment on each call and reads whole files into memory, while
 * one fixed list of stems lets a test visit them in turn.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The golden save files under tests/fixtures/nrbf, found through QS_TEST_SOURCE_DIR.
namespace FixtureFiles {

inline std::string Directory() {
    const char* root = std::getenv("QS_TEST_SOURCE_DIR");
    // Falls back to the working directory, so without the variable the tests must start from the
    // source root.
    return std::string(root ? root : ".") + "/tests/fixtures/nrbf/";
}

inline std::vector<uint8_t> Bytes(const std::string& name) {
    // A file that cannot be opened gives an empty vector, not an error. Binary mode keeps line
    // endings and other bytes untranslated.
    std::ifstream in(Directory() + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Text(const std::string& name) {
    std::ifstream in(Directory() + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline const std::vector<std::string>& Names() {
    // Stems without an extension; the caller appends .dat or .json.
    static const std::vector<std::string> names = {
        "SettingData.default",    "SettingData.populated",  "AllBuildingsData.default", "AllBuildingsData.13",
        "AllBuildingsData.300",   "WorldData.default",      "WorldData.populated-cap4", "WorldData.populated-cap8",
        "WorldData.list-removed", "WorldData.empty",        "WorldData.nulls300",       "WorldData.nulls-boundaries",
        "WorldData.null-members", "AllPeoplesData.default", "AllPeoplesData.populated", "AllPeoplesData.extremes",
    };
    return names;
}

}  // namespace FixtureFiles
