/*
 * Puts a slider and a scroll view on a test canvas and drives them by direct calls and by pointer
 * events sent to the UiSystem. Both fixtures record the values that OnValueChanged reports, so the
 * tests check the number of reports as well as the final state. One canvas unit is half a pixel
 * here, and pixel y grows downwards; the expected numbers in the pointer tests rest on that.
 * Layout and tint are brought up to date by stepping the world.
 */
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/platform/ui/UiTestScene.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace Platform;
using namespace Platform::Testing;

namespace {

// A slider 1000 × 40 units in the middle of the canvas (500 × 20 pixels from x = 20 to 520).
struct SliderFixture : ::testing::Test {
    TestWorld world;
    // Taken from the world's engine, so the world has to be declared before it.
    UiSystem& ui = world.GetEngine().Service<UiSystem>();
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> changes;

    void SetUp() override {
        GameObject& canvas = MakeCanvas();
        RectTransform& rt = MakeRect("Slider", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 40});
        // This Image is the graphic that the slider tints, and the tint test reads it back.
        rt.GetGameObject().AddComponent<Image>();
        RectTransform& area = MakeStretched("Fill Area", rt.GetGameObject());
        fill = &MakeStretched("Fill", area.GetGameObject());
        slider = &rt.GetGameObject().AddComponent<Slider>();
        slider->minValue = 0;
        slider->maxValue = 10;
        slider->fillRect = fill;
        slider->OnValueChanged.Add([this](float v) { changes.push_back(v); });
        // One frame settles layout and tint; the tint test reads its first colour without a step
        // of its own.
        world.Step();
    }
};

}  // namespace

TEST_F(SliderFixture, ValuesAreClampedAndRoundedAndEachChangeIsReportedOnce) {
    struct Case {
        bool wholeNumbers;
        float set, expected;
    };
    // Neighbouring cases end on different values, so all five make a report. With whole numbers
    // 3.4 goes down to 3 and 3.6 up to 4.
    const Case cases[] = {{false, 15, 10}, {false, -3, 0}, {false, 2.5f, 2.5f}, {true, 3.4f, 3}, {true, 3.6f, 4}};
    for (const Case& c : cases) {
        slider->wholeNumbers = c.wholeNumbers;
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value, c.expected) << "set " << c.set;
    }
    EXPECT_EQ(changes, (std::vector<float>{10, 0, 2.5f, 3, 4}));
    slider->SetValue(4);
    EXPECT_EQ(changes.size(), 5u) << "the same value again is no change";
    // 4 on a range from 0 to 10 is 0.4 of the width. No frame has passed since the value was set,
    // so SetValue itself moves the fill.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.4f);
}

// The tint follows the canvas groups above the control as they come and change, a move below
// another group, and a graphic that replaces the control's own.
TEST_F(SliderFixture, TintFollowsTheCanvasGroupsAboveAndTheOwnGraphic) {
    GameObject& control = slider->GetGameObject();
    GameObject& canvas = control.GetTransform().Parent()->GetGameObject();
    EXPECT_EQ(control.GetComponent<Image>()->Tint(), slider->normalColor);
    CanvasGroup& group = canvas.AddComponent<CanvasGroup>();
    // The field is set directly, so the slider takes it up during the next step.
    group.interactable = false;
    world.Step();
    EXPECT_EQ(control.GetComponent<Image>()->Tint(), slider->disabledColor) << "a group added above";
    group.interactable = true;
    world.Step();
    EXPECT_EQ(control.GetComponent<Image>()->Tint(), slider->normalColor) << "the group allows use again";

    // The canvas group allows use by now and the panel's does not: one forbidding group above is
    // enough to disable the control.
    GameObject& panel = GameObject::Create("Panel", &canvas.GetTransform());
    panel.AddComponent<CanvasGroup>().interactable = false;
    control.GetTransform().SetParent(&panel.GetTransform(), false);
    world.Step();
    EXPECT_EQ(control.GetComponent<Image>()->Tint(), slider->disabledColor) << "moved below a forbidding group";

    Destroy(*control.GetComponent<Image>());
    world.Step();
    // The slider was disabled before and still is, so the new graphic must be tinted without any
    // change of state to prompt it.
    Image& replacement = control.AddComponent<Image>();
    world.Step();
    EXPECT_EQ(replacement.Tint(), slider->disabledColor) << "a new own graphic";
}

TEST_F(SliderFixture, PressSetsTheValueAndDraggingPastTheEndStopsAtTheMaximum) {
    ASSERT_TRUE(ui.PointerDown(0, {145, 480}));  // a quarter of the way along
    EXPECT_NEAR(slider->value, 2.5f, 0.01f);
    ui.PointerMove(0, {400, 482}, true);
    // (400 − 20) / 500 = 0.76 of the way, which is 7.6. The press at 145 gives 125 / 500 = 0.25 in
    // the same way.
    EXPECT_NEAR(slider->value, 7.6f, 0.01f);
    // 900 lies far beyond the right end at 520; the drag still belongs to the slider and its value
    // is held at 10.
    ui.PointerMove(0, {900, 482}, true);
    ui.PointerUp(0, {900, 482}, true);
    EXPECT_FLOAT_EQ(slider->value, 10);
    world.Step();
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
    EXPECT_NEAR(fill->PixelRect().XMax(), 520, 0.01f);
}

namespace {

// A 600 × 400 view over content 1200 units tall, anchored to the view's top.
struct ScrollFixture : ::testing::Test {
    TestWorld world;
    UiSystem& ui = world.GetEngine().Service<UiSystem>();
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<float> changes;

    void SetUp() override {
        GameObject& canvas = MakeCanvas();
        RectTransform& view = MakeRect("Scroll View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
        view.GetGameObject().AddComponent<Image>();
        content = &MakeStretched("Content", view.GetGameObject());
        // Raising the lower anchors to the top edge makes sizeDelta.y the full height, while the
        // width still follows the view. With the pivot at the top as well, anchoredPosition.y is
        // the distance scrolled, from 0 to 1200 − 400 = 800.
        content->anchorMin = {0, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1200};
        scroll = &view.GetGameObject().AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->OnValueChanged.Add([this](float v) { changes.push_back(v); });
        world.Step();
    }

    RectTransform& view() { return *scroll->GetGameObject().GetComponent<RectTransform>(); }

    // Moves in one jump and lets go within the same frame, and the tests expect no glide after it.
    // A failed assertion here leaves this helper but not the test that called it.
    void Drag(glm::vec2 from, glm::vec2 to) {
        ASSERT_TRUE(ui.PointerDown(0, from));
        ui.PointerMove(0, to, true);
        ui.PointerUp(0, to, true);
        world.Step();
    }
};

}  // namespace

TEST_F(ScrollFixture, DraggingMovesTheContentWithinItsRange) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f) << "starts at the top";
    Drag({270, 480}, {270, 380});  // 100 pixels up = 200 units of the 800 it can travel
    // The position counts from 1 at the top to 0 at the bottom: 1 − 200 / 800 = 0.75.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.75f, 1e-4f);
    EXPECT_NEAR(content->anchoredPosition.y, 200, 1e-3f);
    // 1000 pixels ask for 2000 units, but 600 are left, so the content stops at 800.
    Drag({270, 480}, {270, -520});  // far past the bottom
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    EXPECT_NEAR(content->anchoredPosition.y, 800, 1e-3f);
    EXPECT_NEAR(content->PixelRect().YMax(), view().PixelRect().YMax(), 0.01f) << "bottoms meet";
    // The press is on the view's top edge, 100 pixels above its middle at 480, and still counts as
    // a hit.
    Drag({270, 380}, {270, 1380});  // far past the top
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
    ASSERT_EQ(changes.size(), 3u) << "one report per drag";
    EXPECT_NEAR(changes[0], 0.75f, 1e-4f);
    EXPECT_NEAR(changes[1], 0.0f, 1e-4f);
    EXPECT_NEAR(changes[2], 1.0f, 1e-4f);
}

TEST_F(ScrollFixture, NormalisedPositionIsClampedAndShortContentStaysAtTheTop) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition.y, 400, 1e-3f);
    // Clamped to 0, the bottom, just as 7 below is clamped to 1, the top.
    scroll->SetVerticalNormalizedPosition(-2.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 800, 1e-3f);
    scroll->SetVerticalNormalizedPosition(7.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);

    // 300 units in a view of 400 leave nothing to travel, so the drag moves nothing and the
    // position reads 1.
    content->sizeDelta.y = 300;  // shorter than the view
    Drag({270, 480}, {270, 300});
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollFixture, AFlickGlidesOnAndStopsAtTheEnd) {
    auto flick = [&](float pixelsPerFrame, int frames) {
        glm::vec2 at{270, 480};
        ASSERT_TRUE(ui.PointerDown(0, at));
        for (int i = 1; i <= frames; ++i) {
            // A frame passes before each move, which gives the drag a speed that can last after
            // the release.
            world.Step();
            ui.PointerMove(0, at - glm::vec2(0, pixelsPerFrame * i), true);
        }
        ui.PointerUp(0, at - glm::vec2(0, pixelsPerFrame * frames), true);
    };
    flick(10, 3);  // 20 units a frame upwards
    float released = content->anchoredPosition.y;
    // Three moves of 10 pixels are 30 pixels, or 60 units; no frame has passed since the release,
    // so the glide has not begun.
    EXPECT_NEAR(released, 60, 1e-3f);
    EXPECT_GT(scroll->Velocity(), 0.0f);
    world.Step(3);
    float gliding = content->anchoredPosition.y;
    // Three frames at the drag's pace would add 60 units; asking for more than 20 leaves room for
    // the slowing.
    EXPECT_GT(gliding, released + 20);
    world.RunFor(5.0);
    EXPECT_FLOAT_EQ(scroll->Velocity(), 0.0f) << "slowed to a stop";
    // Short of 800, so the glide died out by itself and was not stopped by the end of the content.
    EXPECT_LT(content->anchoredPosition.y, 800.0f);
    EXPECT_GT(content->anchoredPosition.y, gliding);

    // 450 pixels are 900 units, more than the whole range, so the end is reached from any starting
    // point and the speed must drop to zero there.
    flick(150, 3);  // hard enough to reach the bottom
    world.RunFor(2.0);
    EXPECT_NEAR(content->anchoredPosition.y, 800.0f, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->Velocity(), 0.0f);
}
