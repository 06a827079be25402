// Reads the sources and fails where the lifetime rules of docs/ARCHITECTURE.md are broken in a way
// a reader of one file can see: an awaiter holding a callable made inside a co_await expression,
// and a class member that holds a scene object (a component or another Platform::Object) through
// a raw pointer or reference instead of a Ref (in game/ and app/), the one instance of a class
// kept in a static member included.
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Source {
    std::string path;  // relative to the checked root's parent: "game/ui/Screen.cpp"
    std::string text;  // comments and string literals blanked, lines kept
};

// Comments and the insides of string and character literals become spaces, so that neither a
// comment quoting a rule nor a message can trip a check; newlines stay, so offsets keep their line.
std::string Blank(const std::string& text) {
    std::string out = text;
    enum { Code, Line, Block, String, Char } state = Code;
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (state) {
            case Code:
                if (c == '/' && next == '/')
                    state = Line;
                else if (c == '/' && next == '*')
                    state = Block;
                else if (c == '"')
                    state = String;
                else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1]))))
                    state = Char;
                if (state == Line || state == Block) out[i] = ' ';
                break;
            case Line:
                if (c == '\n')
                    state = Code;
                else
                    out[i] = ' ';
                break;
            case Block:
                if (c == '*' && next == '/') {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    state = Code;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
            case String:
            case Char:
                if (c == '\\') {
                    out[i] = ' ';
                    if (i + 1 < out.size() && next != '\n') out[++i] = ' ';
                } else if ((state == String && c == '"') || (state == Char && c == '\'')) {
                    state = Code;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
        }
    }
    return out;
}

std::vector<Source> ReadSources(const std::vector<fs::path>& roots, bool headersOnly) {
    std::vector<Source> sources;
    for (const fs::path& root : roots) {
        if (!fs::is_directory(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".hpp" && ext != ".h" && (headersOnly || ext != ".cpp"))) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            sources.push_back({fs::relative(entry.path(), root.parent_path()).generic_string(), Blank(text.str())});
        }
    }
    std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.path < b.path; });
    return sources;
}

int LineAt(const std::string& text, size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// co_await expressions (up to the end of their statement) that build an awaiter holding a
// callable: a lambda, or one of the platform's condition waits, which keep theirs in a
// std::function. g++ 12 destroys such an awaiter twice when it is a temporary of the expression.
std::vector<std::string> InlineAwaiters(const std::vector<Source>& sources) {
    const std::regex awaiter(R"((\[[^\[\]]*\]\s*(\(|\{|mutable))|\b(WaitUntil|WaitWhile)\s*[\(\{])");
    std::vector<std::string> found;
    for (const Source& source : sources) {
        const std::regex keyword(R"(\bco_await\b)");
        for (auto it = std::sregex_iterator(source.text.begin(), source.text.end(), keyword);
             it != std::sregex_iterator(); ++it) {
            const size_t start = static_cast<size_t>(it->position());
            const size_t end = std::min(source.text.find(';', start), source.text.size());
            const std::string expression = source.text.substr(start, end - start);
            if (std::regex_search(expression, awaiter))
                found.push_back(source.path + ":" + std::to_string(LineAt(source.text, start)) +
                                ": an awaiter with a callable made inside co_await: name it first "
                                "(Platform::WaitUntil ready(...); co_await ready;)");
        }
    }
    return found;
}

// The classes that are scene objects: Platform::Object, Platform::Component and everything
// derived from them (through ComponentBase<Self, Base> too), as the headers declare them.
std::set<std::string> SceneObjectClasses(const std::vector<Source>& headers) {
    std::set<std::string> classes = {"Object", "Component", "GameObject", "Transform"};
    // Each declaration with bases, cut from "class"/"struct" to its brace: short texts for the regex.
    std::vector<std::string> declarations;
    const std::regex keyword(R"(\b(class|struct)\s)");
    for (const Source& header : headers)
        for (auto it = std::sregex_iterator(header.text.begin(), header.text.end(), keyword);
             it != std::sregex_iterator(); ++it) {
            const size_t start = static_cast<size_t>(it->position());
            const size_t end = header.text.find_first_of("{;", start);
            if (end != std::string::npos && end - start < 400)
                declarations.push_back(header.text.substr(start, end - start));
        }
    const std::regex declaration(R"(^(?:class|struct)\s+(\w+)\s*(?:final\s*)?:\s*([^{;]+)$)");
    const std::regex base(R"((\w+)\s*(?:<|,|>|$))");
    for (size_t before = 0; before != classes.size();) {
        before = classes.size();
        for (const std::string& text : declarations) {
            std::smatch match;
            if (!std::regex_match(text, match, declaration)) continue;
            const std::string bases = match[2];
            for (auto b = std::sregex_iterator(bases.begin(), bases.end(), base); b != std::sregex_iterator(); ++b)
                if (classes.count((*b)[1]) || (*b)[1] == "ComponentBase") classes.insert(match[1]);
        }
    }
    return classes;
}

// Data members of those classes' types held by raw pointer or reference, one declaration a line.
std::vector<std::string> RawSceneObjectMembers(const std::vector<Source>& headers,
                                               const std::set<std::string>& classes) {
    const std::regex member(
        R"(^[ \t]+(?:static\s+)?(?:inline\s+)?(?:mutable\s+)?(?:const\s+)?(?:\w+::)*(\w+)\s*(?:const\s*)?[*&]\s*(?:const\s*)?(\w+)\s*(?:=\s*nullptr\s*|\{\s*\}\s*)?;\s*$)");
    std::vector<std::string> found;
    for (const Source& header : headers) {
        std::istringstream lines(header.text);
        std::smatch match;
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            if (line.find_first_of("*&") == std::string::npos || !std::regex_match(line, match, member)) continue;
            if (!classes.count(match[1])) continue;
            found.push_back(header.path + ":" + std::to_string(number) + ": " + std::string(match[2]) + " holds a " +
                            std::string(match[1]) + " by raw pointer or reference: hold it through a Platform::Ref");
        }
    }
    return found;
}

std::string Listed(const std::string& title, const std::vector<std::string>& lines) {
    std::string text = title + ":\n";
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

TEST(LifetimeRules, EveryAwaiterWithACallableIsNamedBeforeItIsAwaited) {
    const fs::path root = Platform::Testing::SourcePath("");
    const auto found = InlineAwaiters(ReadSources({root / "game", root / "app", root / "platform"}, false));
    EXPECT_TRUE(found.empty()) << Listed("awaiters made inside co_await", found);
}

TEST(LifetimeRules, GameAndAppCodeHoldSceneObjectsThroughRefs) {
    const fs::path root = Platform::Testing::SourcePath("");
    const auto classes = SceneObjectClasses(ReadSources({root / "game", root / "platform", root / "app"}, true));
    ASSERT_TRUE(classes.count("BuildingsManager") && classes.count("PeoplesUpgradeManager"));
    const auto found = RawSceneObjectMembers(ReadSources({root / "game", root / "app"}, true), classes);
    EXPECT_TRUE(found.empty()) << Listed("scene objects held without a Ref", found);
}

// Both checks on planted lines: what they catch, and what they leave alone (named awaiters,
// waits without a callable, comments and messages, plain records and pointers to them).
TEST(LifetimeRules, TheChecksCatchPlantedViolationsOnly) {
    const fs::path root = fs::temp_directory_path() / ("quillstead-lifetime-" + std::to_string(::getpid()));
    fs::create_directories(root / "game");
    fs::create_directories(root / "app");
    std::ofstream(root / "game" / "Planted.hpp") << R"(#pragma once
class Tower : public Platform::ComponentBase<Tower> {};
class Spire final : public Tower {};
struct Record { int count; };
class Planted : public Platform::ComponentBase<Planted> {
    Platform::Ref<Tower> _fine;
    Record* _record = nullptr;
    const char* _name = nullptr;
    Spire* _spire = nullptr;
    static inline Planted* InstObj = nullptr;
    static inline Platform::Ref<Planted> _instObj;
    Platform::Routine Corr() {
        Platform::WaitUntil ready([this] { return _record != nullptr; });
        co_await ready;
        co_await Platform::WaitForSeconds(0.5);  // co_await WaitUntil([] { return true; })
        Log("co_await [this] { }");
        co_await Platform::WaitUntil(
            [this] { return !_spire; });
        co_await WaitWhile(ready.condition);
    }
};
)";
    // Outside the game's classes: a driver of the app holding a manager of the game.
    std::ofstream(root / "app" / "Driver.hpp") << R"(#pragma once
class Driver {
    Tower* _tower = nullptr;
    std::FILE* _out;
};
)";
    const auto sources = ReadSources({root / "game", root / "app"}, true);
    const auto awaiters = InlineAwaiters(sources);
    const auto members = RawSceneObjectMembers(sources, SceneObjectClasses(sources));
    fs::remove_all(root);
    ASSERT_EQ(awaiters.size(), 2u) << Listed("found", awaiters);
    EXPECT_EQ(awaiters[0].substr(0, 20), "game/Planted.hpp:17:");
    EXPECT_EQ(awaiters[1].substr(0, 20), "game/Planted.hpp:19:");
    EXPECT_EQ(members, (std::vector<std::string>{
                           "app/Driver.hpp:3: _tower holds a Tower by raw pointer or reference: hold it through a "
                           "Platform::Ref",
                           "game/Planted.hpp:9: _spire holds a Spire by raw pointer or reference: hold it through a "
                           "Platform::Ref",
                           "game/Planted.hpp:10: InstObj holds a Planted by raw pointer or reference: hold it through "
                           "a Platform::Ref"}));
}

}  // namespace
