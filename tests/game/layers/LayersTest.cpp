// Reads every include of game/ and fails on one that reaches an upper layer without being
// listed in game/LAYERS.md.
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Longest folder prefix first: resources/world/ sits above buildings/, resources/ below it.
const std::vector<std::pair<std::string, int>>& Layers() {
    // Folders may share a number: persistence/ and audio/ are both 2, so an include between them
    // is not upward. A new folder in game/ needs a row here, or its files are reported as outside
    // the layers.
    static const std::vector<std::pair<std::string, int>> layers = {
        {"resources/world/", 6}, {"people/upgrades/", 4}, {"types/", 1},     {"persistence/", 2},
        {"audio/", 2},           {"resources/", 3},       {"buildings/", 5}, {"people/", 7},
        {"monetization/", 8},    {"metagame/", 9},        {"ui/", 10},       {"core/", 11},
    };
    return layers;
}

// Returns the number of the first row whose prefix starts the path, so a file in resources/world/
// gets 6 before the resources/ row could give it 3. The path must be relative to game/ and use
// forward slashes; no match gives -1.
int LayerOf(const std::string& relative) {
    for (const auto& [prefix, layer] : Layers())
        if (relative.rfind(prefix, 0) == 0) return layer;
    return -1;
}

// Gives pairs of includer and included file without the leading game/, the form in which the scan
// looks them up. A file that cannot be opened gives an empty set, so then no upward include is
// excused.
std::set<std::pair<std::string, std::string>> ListedCrossings(const fs::path& layersFile) {
    std::set<std::pair<std::string, std::string>> crossings;
    std::ifstream in(layersFile);
    std::string line;
    std::regex row(R"(^\|\s*`game/([^`]+)`\s*\|\s*`game/([^`]+)`\s*\|)");
    std::smatch match;
    while (std::getline(in, line))
        if (std::regex_search(line, match, row)) crossings.emplace(match[1], match[2]);
    return crossings;
}

TEST(GameLayers, NoUnlistedUpwardInclude) {
    fs::path game = Platform::Testing::SourcePath("game");
    ASSERT_TRUE(fs::is_directory(game)) << game;
    auto crossings = ListedCrossings(game / "LAYERS.md");
    // The pattern itself contains a bracket followed by a quote, which would end a plain raw
    // string, hence the re delimiter.
    std::regex include(R"re(^\s*#\s*include\s*"game/([^"]+)")re");
    std::vector<std::string> violations;
    std::vector<std::string> unlayered;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        if (ext != ".hpp" && ext != ".cpp" && ext != ".h") continue;
        std::string from = fs::relative(entry.path(), game).generic_string();
        int fromLayer = LayerOf(from);
        if (fromLayer < 0) {
            unlayered.push_back(from);
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, match, include)) continue;
            std::string to = match[1];
            int toLayer = LayerOf(to);
            // types/A.hpp including core/B.hpp goes from 1 to 11 and needs a listed row; an
            // include within a layer or downwards does not.
            if (toLayer > fromLayer && !crossings.count({from, to}))
                violations.push_back(from + " (layer " + std::to_string(fromLayer) + ") includes " + to + " (layer " +
                                     std::to_string(toLayer) + ")");
        }
    }
    std::sort(violations.begin(), violations.end());
    EXPECT_TRUE(violations.empty()) << [&] {
        std::string text = "upward includes not listed in game/LAYERS.md:\n";
        for (const auto& v : violations) text += "  " + v + "\n";
        return text;
    }();
    // The message is evaluated only on failure, so front() is not reached with an empty list.
    EXPECT_TRUE(unlayered.empty()) << "files outside every layer folder, first: " << unlayered.front();
}

TEST(GameLayers, CrossingTableIsRead) {
    // The table's parser must see rows written the way LAYERS.md shows them.
    fs::path file = fs::temp_directory_path() / "quillstead-layers-test.md";
    {
        // The inner block closes the stream, which flushes the rows to disk before they are
        // parsed.
        std::ofstream out(file);
        out << "| from | to | reason |\n|---|---|---|\n| `game/types/A.hpp` | `game/core/B.hpp` | why |\n";
    }
    auto crossings = ListedCrossings(file);
    fs::remove(file);
    EXPECT_EQ(crossings.count({"types/A.hpp", "core/B.hpp"}), 1u);
}

}  // namespace
