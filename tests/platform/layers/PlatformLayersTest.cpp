// Reads every include of platform/ and fails on one that reaches the game or the app, or another
// platform folder that the including folder's library does not depend on (its CMakeLists.txt
// DEPS and PRIVATE_DEPS, followed through the libraries they name).
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Dependencies = std::map<std::string, std::set<std::string>>;

// Each line is cut at its first '#', wherever that stands; a line without one is kept whole, since
// find then gives npos. A file that can't be opened reads as empty text, and so as no
// dependencies.
std::string ReadWithoutComments(const fs::path& file) {
    std::ifstream in(file);
    std::string text, line;
    while (std::getline(in, line)) text += line.substr(0, line.find('#')) + "\n";
    return text;
}

// The platform libraries a folder's CMakeLists.txt names (platform_<folder>), its own aside.
std::set<std::string> NamedLibraries(const std::string& cmakeText, const std::string& self) {
    std::set<std::string> named;
    // The character before "platform_" must not belong to an identifier, so the command name
    // qs_platform_library doesn't count as a library called "library". The capture takes lowercase
    // letters only. The regex needs a name of its own because the iterator keeps a pointer to it.
    std::regex library(R"((?:^|[^_A-Za-z0-9])platform_([a-z]+))");
    for (auto it = std::sregex_iterator(cmakeText.begin(), cmakeText.end(), library); it != std::sregex_iterator();
         ++it)
        if ((*it)[1] != self) named.insert((*it)[1]);
    return named;
}

// Each folder's direct dependencies, then everything reachable from them.
Dependencies Reachable(Dependencies direct) {
    // Passes repeat until one adds nothing. With ui naming scene and scene naming core, ui becomes
    // {core, scene} in the first pass and the second ends the loop. Sets only gain folders that
    // some library names, so cycles end too.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto& [folder, deps] : direct) {
            std::set<std::string> more = deps;
            for (const std::string& dep : deps)
                if (auto found = direct.find(dep); found != direct.end())
                    more.insert(found->second.begin(), found->second.end());
            // In a cycle a folder would reach itself. Without itself, the new set still contains
            // all of the old one, so comparing sizes is enough to detect a change.
            more.erase(folder);
            if (more.size() != deps.size()) {
                deps = std::move(more);
                grew = true;
            }
        }
    }
    return direct;
}

// One line per include that breaks the rules, "file: includes target (why)".
std::vector<std::string> WrongWayIncludes(const fs::path& platform) {
    Dependencies direct;
    // A folder without a CMakeLists.txt gets no entry, so its includes of other platform folders
    // are all reported below.
    for (const auto& entry : fs::directory_iterator(platform))
        if (entry.is_directory() && fs::exists(entry.path() / "CMakeLists.txt")) {
            const std::string folder = entry.path().filename().string();
            direct[folder] = NamedLibraries(ReadWithoutComments(entry.path() / "CMakeLists.txt"), folder);
        }
    const Dependencies reachable = Reachable(direct);
    // For "platform/core/Log.hpp" the groups are the whole target, "platform" and "core".
    // Angle-bracket includes and other roots don't match. The re delimiter is needed because the
    // pattern itself contains )".
    std::regex include(R"re(^\s*#\s*include\s*"((game|app|tests|platform)/([^/"]+)/?[^"]*)")re");
    std::vector<std::string> wrong;
    for (const auto& entry : fs::recursive_directory_iterator(platform)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".hpp" && ext != ".cpp" && ext != ".h")) continue;
        const std::string from = fs::relative(entry.path(), platform.parent_path()).generic_string();
        // The first path part below platform/, "core" for core/Log.cpp; it must match the keys
        // made from the directory names above.
        const std::string folder = fs::relative(entry.path(), platform).begin()->string();
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        // The count advances in the loop header, so lines skipped by continue are still numbered.
        for (int number = 1; std::getline(in, line); ++number) {
            if (!std::regex_search(line, match, include)) continue;
            const std::string where = from + ":" + std::to_string(number) + ": includes " + match[1].str();
            if (match[2] != "platform") {
                wrong.push_back(where + " (the platform never includes " + match[2].str() + "/)");
                continue;
            }
            const std::string to = match[3];
            const auto deps = reachable.find(folder);
            if (to != folder && (deps == reachable.end() || !deps->second.count(to)))
                wrong.push_back(where + " (platform_" + folder + " does not depend on platform_" + to +
                                ": add it to DEPS in platform/" + folder + "/CMakeLists.txt, if it must)");
        }
    }
    // Directory iteration has no fixed order; sorting makes the result comparable with a literal
    // list. The order is textual, so ":10" comes before ":2".
    std::sort(wrong.begin(), wrong.end());
    return wrong;
}

TEST(PlatformLayers, NoIncludeOutsideTheDeclaredDependencies) {
    const fs::path platform = Platform::Testing::SourcePath("platform");
    // Stops here if the folder is absent, as the directory iterator would otherwise throw.
    ASSERT_TRUE(fs::is_directory(platform)) << platform;
    const std::vector<std::string> wrong = WrongWayIncludes(platform);
    EXPECT_TRUE(wrong.empty()) << [&] {
        std::string text = "wrong-way includes in platform/:\n";
        for (const std::string& line : wrong) text += "  " + line + "\n";
        return text;
    }();
}

// The reader on a small tree: a folder reaches what its dependencies reach, no more.
TEST(PlatformLayers, TheCheckFollowsDependenciesAndNamesEachWrongInclude) {
    // The process id keeps test processes running at the same time out of each other's tree.
    const fs::path root = fs::temp_directory_path() / ("quillstead-platform-layers-" + std::to_string(::getpid()));
    const fs::path platform = root / "platform";
    auto write = [&](const std::string& relative, const std::string& text) {
        fs::create_directories((platform / relative).parent_path());
        std::ofstream(platform / relative) << text;
    };
    write("core/CMakeLists.txt", "qs_platform_library(NAME core SOURCES Log.cpp)\n");
    // The trailing remark names platform_ui on purpose: if it were read as a dependency, the
    // Canvas.hpp include below would pass.
    write("scene/CMakeLists.txt", "qs_platform_library(NAME scene DEPS platform_core) # not platform_ui\n");
    // Only scene is named, so Ui.cpp may include core solely through scene's own dependency.
    write("ui/CMakeLists.txt", "qs_platform_library(NAME ui\n  SOURCES Ui.cpp\n  PRIVATE_DEPS platform_scene)\n");
    write("core/Log.cpp", "#include \"platform/core/Log.hpp\"\n#include \"game/core/GameManagerState.hpp\"\n");
    write("scene/Scene.hpp", "#include \"platform/core/Log.hpp\"\n#include \"platform/ui/Canvas.hpp\"\n");
    write("ui/Ui.cpp", "#include \"platform/core/Log.hpp\"\n  #  include \"platform/scene/Scene.hpp\"\n");
    const std::vector<std::string> wrong = WrongWayIncludes(platform);
    // The result holds plain strings, so the tree can go before the comparison and is removed even
    // when that fails.
    fs::remove_all(root);
    EXPECT_EQ(wrong, (std::vector<std::string>{
                         "platform/core/Log.cpp:2: includes game/core/GameManagerState.hpp (the platform never "
                         "includes game/)",
                         "platform/scene/Scene.hpp:2: includes platform/ui/Canvas.hpp (platform_scene does not "
                         "depend on platform_ui: add it to DEPS in platform/scene/CMakeLists.txt, if it must)",
                     }));
}

}  // namespace
