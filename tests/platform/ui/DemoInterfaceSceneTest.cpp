/*
 * Loads the demo's scene file into a test world, lets the panel's opening clip finish, then finds
 * the controls by their path and works them through UiSystem's pointer calls. Component types are
 * registered before loading, and the clip has to end before positions are read, since the panel's
 * scale changes while it plays. The button, toggle, slider and list are then checked in turn in
 * the same world, so each check sees the state the earlier ones left.
 */
#include "platform/scene/SceneFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/platform/ui/UiTestScene.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace Platform;
using namespace Platform::Testing;

namespace {

// The environment variable wins over the path built into the program, so the tests can run against
// a source tree elsewhere. An empty variable counts as unset.
std::string SourceDir() {
    const char* dir = std::getenv("QS_TEST_SOURCE_DIR");
    return dir && *dir ? dir : QS_SOURCE_DIR;
}

}  // namespace

// The demo's interface as the scene file gives it: every reference resolves, the panel shows
// itself, and its controls answer the pointer.
TEST(DemoInterfaceScene, LoadsAndItsControlsWork) {
    TestWorld world;
    Ui::RegisterComponents();
    LoadSceneFile(world.GetEngine(), SourceDir() + "/assets/scenes/demo-interface.json");
    Engine& engine = world.GetEngine();
    world.RunFor(0.5);
    EXPECT_TRUE(world.Lines(LogLevel::Error).empty());
    GameObject* panel = engine.Find("Canvas/DemoPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetTransform().LocalScale(), glm::vec3(1.0f)) << "the show clip has finished";

    UiSystem& ui = engine.Service<UiSystem>();
    int clicks = 0;
    engine.Find("Canvas/DemoPanel/Button")->GetComponent<Button>()->OnClick.Add([&] { ++clicks; });
    glm::vec2 button = CentreOf(*engine.Find("Canvas/DemoPanel/Button")->GetComponent<RectTransform>());
    ui.PointerDown(0, button);
    // The last argument is false for a plain tap, here and for the toggle, and true where the
    // pointer has been dragged, as for the list below.
    ui.PointerUp(0, button, false);
    EXPECT_EQ(clicks, 1);

    Toggle* toggle = engine.Find("Canvas/DemoPanel/Toggle")->GetComponent<Toggle>();
    ASSERT_TRUE(toggle->graphic);
    glm::vec2 toggleAt = CentreOf(*toggle->GetGameObject().GetComponent<RectTransform>());
    ui.PointerDown(0, toggleAt);
    ui.PointerUp(0, toggleAt, false);
    // The toggle's graphic is checked only after a step. The single tap leaves the toggle off, so
    // the scene has to supply it switched on.
    world.Step();
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(toggle->graphic->Enabled());

    Slider* slider = engine.Find("Canvas/DemoPanel/Slider")->GetComponent<Slider>();
    ASSERT_TRUE(slider->fillRect && slider->handleRect);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.4f);

    GameObject* content = engine.Find("Canvas/DemoPanel/List/Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetTransform().ChildCount(), 30u);
    ScrollRect* scroll = engine.Find("Canvas/DemoPanel/List")->GetComponent<ScrollRect>();
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    glm::vec2 listAt = CentreOf(*scroll->GetGameObject().GetComponent<RectTransform>());
    ui.PointerDown(0, listAt);
    // The drag is far longer than the list can scroll, so the position has to stop exactly at 0,
    // the bottom, having started at 1, the top.
    ui.PointerMove(0, listAt - glm::vec2(0, 2000), true);
    ui.PointerUp(0, listAt - glm::vec2(0, 2000), true);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);
    // Child 29 is the last of the 30 rows. At the bottom its far edge must lie within the list's
    // own, with 0.01 allowed for rounding.
    const UiRect& last =
        content->GetTransform().GetChild(29)->GetGameObject().GetComponent<RectTransform>()->PixelRect();
    EXPECT_LE(last.YMax(), scroll->GetGameObject().GetComponent<RectTransform>()->PixelRect().YMax() + 0.01f);
}
