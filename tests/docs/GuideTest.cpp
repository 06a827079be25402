// docs/ARCHITECTURE.md's examples are true: its component compiles and loads the way the guide
// says, and the lines it quotes from the code are there.
#include "GuideExample.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// Adds speed once per call, not scaled by frame time: at speed 3, two calls add 6.
void Walker::Update() {
    _walked += speed;
}

namespace {

using Platform::Testing::TestWorld;

// A file that can't be opened gives an empty string, not an error; the quoting test relies on this
// to notice a path that does not exist.
std::string ReadSource(const std::string& relative) {
    std::ifstream in(Platform::Testing::SourcePath(relative));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keeps the reported fields as "name = value" in call order, so one comparison checks names,
// values and order together.
struct FieldList : Platform::FieldInspector {
    std::vector<std::string> fields;
    void Field(std::string_view name, const std::string& value) override {
        fields.push_back(std::string(name) + " = " + value);
    }
};

TEST(GuideTest, TheComponentExampleLoadsClonesAndShowsItsFields) {
    TestWorld world;
    Platform::ComponentRegistry::Register<Walker>("Walker");
    Platform::LoadSceneText(world.GetEngine(), R"({ "objects": [
        { "name": "Camp", "children": [ { "name": "Fire", "position": [1, 0, 2] } ] },
        { "name": "Orc", "components": [ { "type": "Walker", "speed": 3, "target": "Camp/Fire" } ] } ] })",
                            "guide.json");
    Platform::GameObject* orc = world.GetEngine().Find("Orc");
    ASSERT_NE(orc, nullptr);
    Walker* walker = orc->GetComponent<Walker>();
    ASSERT_NE(walker, nullptr);
    EXPECT_FLOAT_EQ(walker->speed, 3.0f);
    EXPECT_EQ(walker->target.Get(), &world.GetEngine().Find("Camp/Fire")->GetTransform());

    // The target lies outside the copied orc, so the clone must point at the very same Fire
    // transform, not at a copy of it.
    Walker* copy = world.GetEngine().Instantiate(*orc).GetComponent<Walker>();
    EXPECT_FLOAT_EQ(copy->speed, 3.0f);
    EXPECT_EQ(copy->target.Get(), walker->target.Get());
    FieldList shown;
    copy->InspectFields(shown);
    // A reference is shown by its object's name alone, "Fire", not by the path "Camp/Fire" that
    // the scene text uses.
    EXPECT_EQ(shown.fields, (std::vector<std::string>{"speed = 3", "target = Fire"}));

    // The failure line is reached only if the load returns. The message must carry both the name
    // passed in with the text and the JSON path to the bad value.
    try {
        Platform::LoadSceneText(world.GetEngine(), R"({ "objects": [ { "name": "Slow",
            "components": [ { "type": "Walker", "speed": -1 } ] } ] })",
                                "guide.json");
        ADD_FAILURE() << "a negative speed was read";
    } catch (const Platform::SceneError& error) {
        EXPECT_NE(std::string(error.what()).find("guide.json: objects[0].components[0].speed"), std::string::npos)
            << error.what();
    }
}

// Every code block the guide opens with "// <path of a source file>" other than the compiled
// example quotes that file: each of its lines is there, in the same order.
TEST(GuideTest, QuotedCodeIsInTheFilesItNames) {
    const std::string guide = ReadSource("docs/ARCHITECTURE.md");
    // Group 1 is the path and group 4 the quoted body, which ends at the first backtick. Paths
    // with digits or underscores don't match, so such blocks go unchecked.
    const std::regex block("```cpp\n// ((game|app|platform)/[A-Za-z/]+\\.(cpp|hpp))\n([^`]*)```");
    int quoted = 0;
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), block); it != std::sregex_iterator(); ++it) {
        const std::string path = (*it)[1];
        if (path == "game/people/Walker.hpp") continue;
        ++quoted;
        const std::string source = ReadSource(path);
        ASSERT_FALSE(source.empty()) << "the guide quotes " << path << ", which does not exist";
        std::istringstream lines((*it)[4].str());
        // Each search starts where the last match ended: a 30-character line found at 120 moves
        // this to 150. A missing line leaves it alone, so later lines are still checked. Matching
        // is by substring, so a quote may drop leading indentation.
        size_t from = 0;
        for (std::string line; std::getline(lines, line);) {
            const size_t at = source.find(line, from);
            EXPECT_NE(at, std::string::npos) << "the guide quotes a line " << path << " does not have (after the "
                                             << "lines before it): " << line;
            if (at != std::string::npos) from = at + line.size();
        }
    }
    // Without this, a pattern that matches no block would let the test pass having checked
    // nothing.
    EXPECT_GT(quoted, 0);
}

}  // namespace
