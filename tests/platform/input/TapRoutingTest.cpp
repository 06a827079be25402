/*
 * Tests who receives a tap when debug controls, canvas widgets and world colliders lie over one
 * another. The tests queue pointer events in the engine's InputQueue and step the world to deliver
 * them, and the handlers raise counters that the checks read. The debug interface is served first,
 * then the topmost canvas, then the nearest collider, and whoever takes a tap keeps it from the
 * rest. Debug controls exist only while an Update asks for them, so those tests step once before
 * the first tap and again to collect the answer.
 */
#include "platform/input/InputQueue.hpp"
#include "platform/input/PointerRouter.hpp"
#include "platform/input/TapHandler.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/DebugGui.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/platform/ui/UiTestScene.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace Platform;
using namespace Platform::Testing;

namespace {

// A camera at z = -10 looking along +Z at a tappable rock in the middle of the 540 × 960
// screen, and a canvas whose button (300 × 200 units = 150 × 100 pixels) covers the screen's
// centre; a second spot, lower down, has world only.
struct TapRouting : ::testing::Test {
    // Declared before input, because members are initialised in order and input is bound to a
    // service of this world's engine.
    TestWorld world;
    InputQueue& input = world.GetEngine().Service<InputQueue>();
    GameObject* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0, rockTaps = 0, treeTaps = 0;
    const glm::vec2 kCentre{270, 480};
    const glm::vec2 kLower{270, 700};

    void SetUp() override {
        GameObject& cameraObject = GameObject::Create("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>();

        GameObject& rock = GameObject::Create("Rock");
        rock.AddComponent<SphereCollider>().radius = 1;
        rock.AddComponent<TapHandler>().OnTap.Add([this] { ++rockTaps; });
        GameObject& tree = GameObject::Create("Tree");
        // The front face of the box is at z = 4.5 and the near side of the rock at z = -1, so a
        // ray through the centre from z = -10 meets them after 14.5 and 9 units.
        tree.AddComponent<BoxCollider>().size = {40, 40, 1};
        tree.GetTransform().SetPosition({0, 0, 5});  // behind the rock, filling the view
        // The trunk gets a collider but no handler, so a tap that hits it can only count through
        // its parent.
        GameObject& trunk = GameObject::Create("Trunk", &tree.GetTransform());
        trunk.AddComponent<CapsuleCollider>();
        tree.AddComponent<TapHandler>().OnTap.Add([this] { ++treeTaps; });

        canvas = &MakeCanvas();
        RectTransform& rt = MakeRect("Button", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});
        rt.GetGameObject().AddComponent<Image>();
        button = &rt.GetGameObject().AddComponent<Button>();
        button->OnClick.Add([this] { ++clicks; });
        world.Step();
    }

    // The queue only holds the tap; the step delivers it, so counters may be read as soon as this
    // returns.
    void Tap(glm::vec2 at) {
        input.Tap(at.x, at.y);
        world.Step();
    }

    // All four events are queued before the single step, so press, two moves and release are
    // handled in order within it.
    void Drag(glm::vec2 from, glm::vec2 to) {
        input.PointerDown(from.x, from.y);
        input.PointerMove((from.x + to.x) / 2, (from.y + to.y) / 2);
        input.PointerMove(to.x, to.y);
        input.PointerUp(to.x, to.y);
        world.Step();
    }
};

}  // namespace

TEST_F(TapRouting, InterfaceTakesTheTapBeforeTheWorldAndTheNearestColliderGetsTheRest) {
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rockTaps + treeTaps, 0) << "the button covers the rock";

    button->GetGameObject().SetActive(false);
    Tap(kCentre);
    EXPECT_EQ(rockTaps, 1) << "the rock is nearer than the tree behind it";
    EXPECT_EQ(treeTaps, 0);

    Tap(kLower);
    EXPECT_EQ(treeTaps, 1) << "the tree's own collider";
    EXPECT_EQ(clicks, 1);
}

TEST_F(TapRouting, ChildColliderWithoutHandlerPassesTheTapToItsParent) {
    GameObject* trunk = world.GetEngine().Find("Tree/Trunk");
    ASSERT_NE(trunk, nullptr);
    trunk->GetTransform().SetPosition({0, -2.6f, 0});  // in front of the tree, where kLower looks
    // With the tree's own box off, only a hit on the trunk can raise treeTaps.
    world.GetEngine().Find("Tree")->GetComponent<BoxCollider>()->SetEnabled(false);
    std::optional<Ray> ray = Camera::Main()->ScreenPointToRay(kLower.x, kLower.y);
    // Proves that the ray meets a collider, so a failure below is about passing the tap on and not
    // about the aim.
    ASSERT_TRUE(Physics::Raycast(*ray).has_value());
    Tap(kLower);
    EXPECT_EQ(treeTaps, 1);
}

TEST_F(TapRouting, OverlayBlocksTapsUnlessItsGroupLetsThemThrough) {
    // Sorting order 10 puts this canvas above the one with the button.
    GameObject& top = MakeCanvas("Overlay Canvas", 10);
    RectTransform& overlay = MakeStretched("Blocker", top);
    overlay.GetGameObject().AddComponent<Image>().color = {0, 0, 0, 0};  // invisible, still blocks
    world.Step();
    Tap(kCentre);
    Tap(kLower);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(rockTaps + treeTaps, 0);

    overlay.GetGameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);

    overlay.GetGameObject().GetComponent<Image>()->raycastTarget = true;
    overlay.GetGameObject().GetComponent<CanvasGroup>()->blocksRaycasts = true;
    // The overlay blocks again, but 20 is above its 10, so the button is reached before it.
    canvas->GetComponent<Canvas>()->sortingOrder = 20;  // the button's canvas now on top
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(TapRouting, DisabledButtonStillTakesTheTapButDoesNotClick) {
    button->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(rockTaps, 0);
    button->interactable = true;
    // The button's own flag is true again, so here it is the group on its canvas that holds the
    // click back.
    canvas->AddComponent<CanvasGroup>().interactable = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 0);
}

TEST_F(TapRouting, DragsAreNotTaps) {
    // A list row with a button inside a scroll view: dragging on the row scrolls.
    RectTransform& view = MakeRect("View", *canvas, {0.5f, 0}, {0.5f, 0}, {0, 300}, {600, 400});
    view.GetGameObject().AddComponent<Image>();
    RectTransform& content = MakeStretched("Content", view.GetGameObject());
    // Fixed to the top edge and 2000 units high in a view of 400, the content has room to scroll
    // upwards.
    content.anchorMin = {0, 1};
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, 2000};
    view.GetGameObject().AddComponent<ScrollRect>().content = &content;
    RectTransform& row = MakeRect("Row", content.GetGameObject(), {0.5f, 1}, {0.5f, 1}, {0, 0}, {600, 400});
    row.GetGameObject().AddComponent<Image>();
    int rowClicks = 0;
    row.GetGameObject().AddComponent<Button>().OnClick.Add([&] { ++rowClicks; });
    world.Step();
    glm::vec2 onRow = CentreOf(row);

    // Screen y grows downwards, so this moves the finger up by 60 pixels. At two units a pixel
    // (300 units are 150 pixels) the content moves by 120.
    Drag(onRow, onRow - glm::vec2(0, 60));
    EXPECT_EQ(rowClicks, 0);
    EXPECT_NEAR(content.anchoredPosition.y, 120, 0.01f) << "the content followed the finger";

    // The finger ends 5 pixels from where it started. The row has scrolled up by 60 pixels since
    // onRow was taken, but it reaches 100 pixels either side of its centre, so the point is still
    // on it.
    Drag(onRow, onRow + glm::vec2(4, 3));  // a wobble within the tap distance is still a tap
    EXPECT_EQ(rowClicks, 1);

    // The button reaches only 50 pixels below its centre, so a release 80 pixels down is outside
    // it.
    Drag(kCentre, kCentre + glm::vec2(0, 80));  // off the button before release
    EXPECT_EQ(clicks, 0);
    button->GetGameObject().SetActive(false);
    Drag(kCentre, kCentre + glm::vec2(80, 0));  // over the world
    EXPECT_EQ(rockTaps, 0);
}

TEST_F(TapRouting, TouchThenEmulatedMouseClickCountsOnce) {
    input.PointerDown(kCentre.x, kCentre.y, 7, true);
    input.PointerUp(kCentre.x, kCentre.y, 7, true);
    // This mouse click follows in the same step, about 2 pixels from the touch, so it is dropped
    // as the echo of that touch.
    input.Tap(kCentre.x + 2, kCentre.y + 1);
    world.Step();
    EXPECT_EQ(clicks, 1);
    // After a second the next click is too late to be an echo and counts by itself.
    world.RunFor(1.0);
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(TapRouting, DebugInterfaceControlsTakeTapsFirst) {
    // The debug interface is called from Update, as the debug overlay does.
    struct Overlay : ComponentBase<Overlay> {
        std::function<void()> onUpdate;
        void Update() override { onUpdate(); }
    };
    DebugGui& gui = world.GetEngine().Service<DebugGui>();
    int guiClicks = 0;
    GameObject::Create("Debug").AddComponent<Overlay>().onUpdate = [&] {
        // Covers x 220 to 320 and y 460 to 500, inside the widget's 195 to 345 and 430 to 530. A
        // tap at (250, 470) is therefore on both, and one at (250, 520) on the widget alone.
        if (gui.Button(UiRect{220, 460, 100, 40}, "Cheat")) ++guiClicks;  // over the button
    };
    world.Step();
    Tap({250, 470});
    // Button() can report the tap only when Update asks for it again, hence the further steps
    // before the count is read.
    world.Step(2);
    EXPECT_EQ(guiClicks, 1);
    EXPECT_EQ(clicks, 0);
    Tap({250, 520});  // below the debug button, still on the widget
    EXPECT_EQ(clicks, 1);
}

TEST_F(TapRouting, DebugBlockerTakesEveryTapBeneathItButNotTheControlsAboveIt) {
    struct Overlay : ComponentBase<Overlay> {
        std::function<void()> onUpdate;
        void Update() override { onUpdate(); }
    };
    DebugGui& gui = world.GetEngine().Service<DebugGui>();
    int beneath = 0, above = 0;
    GameObject::Create("Modal").AddComponent<Overlay>().onUpdate = [&] {
        if (gui.Button(UiRect{0, 0, 160, 40}, "Beneath")) ++beneath;  // asked for before the blocker
        // The blocker fills the whole 540 × 960 screen. The order of the calls decides what it
        // covers: the control asked for before it is cut off, the one asked for after it still
        // works.
        gui.Blocker(UiRect{0, 0, 540, 960}, glm::vec4(0, 0, 0, 1));
        if (gui.Button(UiRect{440, 20, 60, 60}, "Close")) ++above;
    };
    world.Step();
    // The widget, the world and a debug control asked for earlier: none hears a thing.
    for (glm::vec2 at : {kCentre, kLower, glm::vec2{20, 20}}) Tap(at);
    world.Step(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(rockTaps + treeTaps, 0);
    EXPECT_EQ(beneath, 0);
    EXPECT_TRUE(gui.Covers(kCentre));
    // Lies inside the "Close" control, which spans x 440 to 500 and y 20 to 80.
    Tap({470, 50});
    world.Step();
    EXPECT_EQ(above, 1);
}
