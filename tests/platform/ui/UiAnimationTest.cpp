/*
 * Loads small scenes from text, plays UIAnimation clips on them and checks the animated values at
 * the start, on the way and at the end. A clip's tracks write to the transform, the canvas group
 * or the active state of an object, so the tests read those components and not the animation
 * itself. The fixture supplies the world and a panel into which a test puts its own clips; the
 * last test brings a scene with child targets.
 */
#include "platform/ui/UIAnimation.hpp"

#include "platform/scene/SceneFile.hpp"
#include "platform/ui/UiComponents.hpp"
#include "tests/platform/ui/UiTestScene.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;
using namespace Platform::Testing;

namespace {

struct UiAnimationTest : ::testing::Test {
    TestWorld world;
    // The component types must be registered before a scene text can name them.
    void SetUp() override { Ui::RegisterComponents(); }

    // The clips text is set into the scene as it stands, so it must be a complete JSON array. The
    // panel has a CanvasGroup because the alpha track needs one to write to.
    GameObject& LoadPanel(const std::string& clips) {
        LoadSceneText(world.GetEngine(),
                      R"({ "objects": [ { "name": "Canvas", "components": [
            { "type": "RectTransform" }, { "type": "Canvas" } ], "children": [
            { "name": "Table", "components": [
              { "type": "RectTransform", "sizeDelta": [800, 600] },
              { "type": "CanvasGroup" }, { "type": "Image", "sprite": "rounded_rect" },
              { "type": "UIAnimation", "clips": )" +
                          clips + R"( } ] } ] } ] })",
                      "panel.json");
        return *world.GetEngine().Find("Canvas/Table");
    }

    // Gives an empty text when the scene loads. The searches in the test then find nothing and
    // fail, so bad data that is accepted does not pass unnoticed.
    std::string LoadError(const std::string& clips) {
        try {
            LoadPanel(clips);
        } catch (const SceneError& e) {
            return e.what();
        }
        return "";
    }
};

// The tracks of ShowTable end together at 0.3 s, since alpha waits 0.1 s and runs 0.2 s. HideTable
// is the short form with a single track, and it has no "from", so it starts from the current
// value.
const char* kClips = R"([
    { "name": "ShowTable", "activeAtStart": true, "tracks": [
        { "property": "scale", "from": 0, "to": 1, "duration": 0.3, "ease": "outBack" },
        { "property": "alpha", "from": 0, "to": 1, "delay": 0.1, "duration": 0.2, "ease": "linear" },
        { "property": "anchoredPosition", "from": [0, -500], "to": [0, 0], "duration": 0.3 } ] },
    { "name": "HideTable", "property": "anchoredPositionY", "to": -900, "duration": 0.25,
      "ease": "inQuart", "activeAtEnd": false } ])";

}  // namespace

TEST_F(UiAnimationTest, ShowClipStartsAtItsFromValuesAndEndsExactlyAtItsToValues) {
    GameObject& table = LoadPanel(kClips);
    auto& animation = *table.GetComponent<UIAnimation>();
    auto& rect = *table.GetComponent<RectTransform>();
    auto& group = *table.GetComponent<CanvasGroup>();
    std::vector<std::string> ended;
    animation.OnClipEnd.Add([&](const std::string& name) { ended.push_back(name); });
    // Switched off first, so that being active after Play can come from activeAtStart alone.
    table.SetActive(false);

    ASSERT_TRUE(animation.Play("ShowTable"));
    EXPECT_TRUE(table.ActiveSelf());
    EXPECT_TRUE(animation.IsPlaying("ShowTable"));
    EXPECT_FLOAT_EQ(table.GetTransform().LocalScale().x, 0.0f) << "first frame shown at once";
    EXPECT_FLOAT_EQ(group.alpha, 0.0f) << "a delayed track holds its from value";
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -500.0f);

    world.Step(3);  // 0.1 s
    EXPECT_TRUE(animation.IsPlaying());
    EXPECT_GT(rect.anchoredPosition.y, -500.0f);
    // 0.1 s and 0.3 s make 0.4 s, past the end of the 0.3 s clip.
    world.RunFor(0.3);
    EXPECT_FALSE(animation.IsPlaying());
    // Compared exactly: the outBack ease passes its target on the way, so the last frame has to
    // land on the "to" value itself.
    EXPECT_EQ(table.GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(0.0f));
    EXPECT_EQ(ended, std::vector<std::string>{"ShowTable"});
}

TEST_F(UiAnimationTest, HideClipRunsFromWhereThePanelIsAndPutsItAway) {
    GameObject& table = LoadPanel(kClips);
    auto& animation = *table.GetComponent<UIAnimation>();
    auto& rect = *table.GetComponent<RectTransform>();
    // A height that is neither clip's end point shows that the hide starts from where the panel
    // stands.
    rect.anchoredPosition.y = 100;
    ASSERT_TRUE(animation.Play("HideTable"));
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 100.0f);
    // 0.3 s outlasts the 0.25 s clip, after which activeAtEnd switches the panel off.
    world.RunFor(0.3);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -900.0f);
    EXPECT_FALSE(table.ActiveSelf());

    EXPECT_FALSE(animation.Play("BuildProcess"));
    EXPECT_TRUE(world.HasLine(LogLevel::Error, "UIAnimation on 'Table' has no clip named 'BuildProcess'"));
}

TEST_F(UiAnimationTest, BadClipDataNamesWhereItIsWrong) {
    EXPECT_NE(LoadError(R"([ { "name": "ShowTable", "property": "scale", "to": 1, "ease": "wobbly" } ])")
                  .find("unknown ease 'wobbly'"),
              std::string::npos);
    EXPECT_NE(
        LoadError(R"([ { "name": "ShowTable", "property": "colour", "to": 1 } ])").find("property must be one of"),
        std::string::npos);
    EXPECT_NE(LoadError(R"([ { "name": "ShowTable" } ])").find("animates nothing"), std::string::npos);
    // The duration is below zero; the check is that the message names the scene source given to
    // the loader.
    std::string error = LoadError(R"([ { "name": "ShowTable", "property": "scale", "to": 1, "duration": -1 } ])");
    EXPECT_NE(error.find("panel.json"), std::string::npos) << error;
}

// An overlay's clips switch its pieces on and off, also after a delay, so a piece that takes taps
// is there only while its clip wants it.
TEST_F(UiAnimationTest, ActiveTracksSwitchPiecesOnAndOff) {
    // Ring starts off and Dim on, the opposite of what the clip wants, so both checks after Play
    // prove a switch. Their tracks have no delay or duration and act inside Play, while Hand waits
    // 0.2 s at its "from" value of 0.
    LoadSceneText(world.GetEngine(), R"({ "objects": [ { "name": "Overlay", "components": [
        { "type": "UIAnimation", "clips": [
          { "name": "Point", "tracks": [
            { "target": "Ring", "property": "active", "from": 1, "to": 1, "duration": 0 },
            { "target": "Dim", "property": "active", "from": 0, "to": 0, "duration": 0 },
            { "target": "Hand", "property": "active", "from": 0, "to": 1, "delay": 0.2, "duration": 0 } ] } ] } ],
        "children": [ { "name": "Ring", "active": false }, { "name": "Dim" }, { "name": "Hand", "active": false } ] } ] })",
                  "overlay.json");
    Engine& engine = world.GetEngine();
    ASSERT_TRUE(engine.Find("Overlay")->GetComponent<UIAnimation>()->Play("Point"));
    EXPECT_TRUE(engine.Find("Overlay/Ring")->ActiveSelf());
    EXPECT_FALSE(engine.Find("Overlay/Dim")->ActiveSelf());
    EXPECT_FALSE(engine.Find("Overlay/Hand")->ActiveSelf());
    world.RunFor(0.3);
    EXPECT_TRUE(engine.Find("Overlay/Hand")->ActiveSelf());
}
