#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"
#include "tests/platform/ui/UiTestScene.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Platform;
using namespace Platform::Testing;

namespace {

void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

struct WindowCase {
    int width, height;
    float scale;  // min(width / 1080, height / 1920)
};

}  // namespace

// The same tree at the default portrait window and at a square one, where the canvas grows
// wider than the reference instead of cutting anything off.
TEST(UiLayout, AnchorsPivotsAndOffsetsAtTwoWindowSizes) {
    for (WindowCase c : {WindowCase{540, 960, 0.5f}, WindowCase{1080, 1080, 0.5625f}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        TestWorld world;
        SetScreen(world.GetEngine(), c.width, c.height);
        GameObject& canvas = MakeCanvas();
        float canvasWidth = c.width / c.scale;
        // Top-right corner, pivot at its own top-right, 20 in and 30 down.
        RectTransform& corner = MakeRect("Corner", canvas, {1, 1}, {1, 1}, {-20, -30}, {300, 200});
        // Fills the canvas less a 20-unit margin.
        RectTransform& inset = MakeStretched("Inset", canvas);
        inset.sizeDelta = {-40, -40};
        // Bottom-centre, pivot at its bottom; a child stretched across its top half.
        RectTransform& footer = MakeRect("Footer", canvas, {0.5f, 0}, {0.5f, 0}, {0, 100}, {400, 100});
        RectTransform& half = MakeStretched("Half", footer.GetGameObject());
        half.anchorMin = {0, 0.5f};
        world.Step();

        float k = c.scale;
        ExpectRect(corner.PixelRect(), (canvasWidth - 320) * k, 30 * k, 300 * k, 200 * k);
        ExpectRect(inset.PixelRect(), 20 * k, 20 * k, c.width - 40 * k, c.height - 40 * k);
        float footerLeft = (canvasWidth / 2 - 200) * k;
        ExpectRect(footer.PixelRect(), footerLeft, c.height - 200 * k, 400 * k, 100 * k);
        ExpectRect(half.PixelRect(), footerLeft, c.height - 200 * k, 400 * k, 50 * k);
        EXPECT_NEAR(canvas.GetComponent<Canvas>()->ScaleFactor(), k, 1e-6f);
    }
}

TEST(UiLayout, ScaleActsAroundThePivotAndCarriesToChildren) {
    TestWorld world;
    GameObject& canvas = MakeCanvas();
    RectTransform& panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform& child = MakeRect("Child", panel.GetGameObject(), {0, 0}, {0, 0}, {0, 0}, {100, 100});
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    world.Step();
    // Canvas 1080 × 1920 at scale 0.5: the panel shrinks about its centre (270, 480).
    ExpectRect(panel.PixelRect(), 270 - 50, 480 - 25, 100, 50);
    ExpectRect(child.PixelRect(), 220, 480 + 25 - 25, 25, 25);
}

TEST(UiLayout, InactiveObjectsAreSkippedAndVerticalGroupStacksFromTheTop) {
    TestWorld world;
    GameObject& canvas = MakeCanvas();
    RectTransform& list = MakeRect("List", canvas, {0, 1}, {0, 1}, {0, 0}, {500, 0});
    auto& group = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group.spacing = 10;
    group.padding = {5, 5, 20, 20};  // left, right, top, bottom
    group.fitHeight = true;
    RectTransform& a = MakeRect("A", list.GetGameObject(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {50, 100});
    RectTransform& hidden = MakeRect("Hidden", list.GetGameObject(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {50, 300});
    RectTransform& b = MakeRect("B", list.GetGameObject(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {50, 60});
    hidden.GetGameObject().SetActive(false);
    world.Step();
    // 1 unit = 0.5 px. A starts below the top padding, B one spacing below A; both span the
    // width inside the padding; the list is as tall as its content.
    ExpectRect(a.PixelRect(), 2.5f, 10, 245, 50);
    ExpectRect(b.PixelRect(), 2.5f, 10 + 50 + 5, 245, 30);
    EXPECT_NEAR(list.PixelRect().height, (20 + 100 + 10 + 60 + 20) * 0.5f, 0.01f);
    EXPECT_EQ(world.GetEngine().Service<UiSystem>().Raycast({10, 10 + 50 + 5 + 10}), nullptr)
        << "no graphics were added, so nothing is hit";
}

namespace {

// A small screen with every kind of input a layout reads: a fitted vertical group, a fading
// group, a turning icon, a scroll view and a canvas setting.
struct LayoutChangesFixture : ::testing::Test {
    TestWorld world;
    UiSystem& ui = world.GetEngine().Service<UiSystem>();
    GameObject& canvas = MakeCanvas();
    RectTransform& list = MakeRect("List", canvas, {0, 1}, {0, 1}, {0, 0}, {500, 0});
    VerticalLayoutGroup& group = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    RectTransform& a = MakeRect("A", list.GetGameObject(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {50, 100});
    RectTransform& b = MakeRect("B", list.GetGameObject(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {50, 60});
    RectTransform& hidden = MakeRect("Hidden", list.GetGameObject(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {50, 300});
    RectTransform& panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    CanvasGroup& fade = panel.GetGameObject().AddComponent<CanvasGroup>();
    RectTransform& icon = MakeRect("Icon", panel.GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    Image& image = icon.GetGameObject().AddComponent<Image>();
    RectTransform& view = MakeRect("View", canvas, {0.5f, 0}, {0.5f, 0}, {0, 300}, {600, 400});
    RectTransform& content = MakeStretched("Content", view.GetGameObject());
    RectTransform& other = MakeStretched("Other", view.GetGameObject());
    ScrollRect& scroll = view.GetGameObject().AddComponent<ScrollRect>();

    void SetUp() override {
        group.fitHeight = true;
        group.spacing = 10;
        a.GetGameObject().AddComponent<Image>();
        hidden.GetGameObject().SetActive(false);
        content.anchorMin = {0, 1};
        content.pivot = {0.5f, 1};
        content.sizeDelta = {0, 1200};
        other.sizeDelta = {0, 100};
        scroll.content = &content;
        world.Step();
    }

    // Every rectangle and what taps at a grid of points hit.
    std::vector<float> Outcome() {
        std::vector<float> outcome;
        for (RectTransform* rt : world.GetEngine().FindObjectsOfType<RectTransform>(true)) {
            const UiRect& r = rt->PixelRect();
            outcome.insert(outcome.end(), {r.x, r.y, r.width, r.height});
        }
        for (float x = 0; x < 540; x += 45)
            for (float y = 0; y < 960; y += 40) outcome.push_back(ui.Raycast({x, y}) == &image ? 1.0f : 0.0f);
        return outcome;
    }
};

}  // namespace

// A layout runs again exactly when something it reads has changed, and then gives what a full
// layout gives; with nothing changed, frames lay nothing out.
TEST_F(LayoutChangesFixture, LayoutRunsWhenWhatItReadsChanged) {
    const uint64_t settled = ui.LayoutRuns();
    world.Step(5);
    ui.Layout();
    EXPECT_EQ(ui.LayoutRuns(), settled) << "nothing changed";

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"anchored position", [&] { a.anchoredPosition.x += 10; }},
        {"size of a child the group fits around", [&] { b.sizeDelta.y = 80; }},
        {"anchors",
         [&] {
             panel.anchorMin = {0.4f, 0.4f};
         }},
        {"pivot",
         [&] {
             icon.pivot = {0, 0};
         }},
        {"clipping", [&] { panel.clipChildren = true; }},
        {"scale",
         [&] {
             panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
         }},
        {"rotation",
         [&] {
             icon.GetTransform().SetLocalEulerAngles({0, 0, 30});
         }},
        {"activation", [&] { hidden.GetGameObject().SetActive(true); }},
        {"a graphic disabled", [&] { image.SetEnabled(false); }},
        {"a graphic enabled", [&] { image.SetEnabled(true); }},
        {"raycast target", [&] { image.raycastTarget = false; }},
        {"group alpha", [&] { fade.alpha = 0.5f; }},
        {"group lets taps through", [&] { fade.blocksRaycasts = false; }},
        {"group spacing", [&] { group.spacing = 30; }},
        {"group alignment", [&] { group.controlChildWidth = false; }},
        {"scroll content", [&] { scroll.content = &other; }},
        {"content moved out of range", [&] { other.anchoredPosition.y = -500; }},
        {"screen size", [&] { SetScreen(world.GetEngine(), 1080, 1080); }},
        {"canvas resolution",
         [&] {
             canvas.GetComponent<Canvas>()->referenceResolution = {720, 1280};
         }},
        {"new child",
         [&] {
             MakeRect("New", list.GetGameObject(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {50, 40});
         }},
        {"sibling order", [&] { b.GetTransform().SetSiblingIndex(0); }},
        {"re-parented", [&] { icon.GetTransform().SetParent(&list.GetTransform(), false); }},
        {"moved out of the interface", [&] { a.GetTransform().SetParent(nullptr); }},
        {"an outside object moved in",
         [&] {
             GameObject& unit = GameObject::Create("Unit");
             unit.GetTransform().SetParent(&panel.GetTransform(), false);
         }},
        {"a canvas made elsewhere", [&] { MakeCanvas("Second", 1); }},
        {"destroyed",
         [&] {
             Destroy(b.GetGameObject());
             world.Step();
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const uint64_t before = ui.LayoutRuns();
        change.apply();
        ui.Layout();
        EXPECT_GT(ui.LayoutRuns(), before) << "the change was seen";
        const std::vector<float> seen = Outcome();
        ui.InvalidateLayout();
        ui.Layout();
        EXPECT_EQ(Outcome(), seen) << "as a full layout gives";
        ui.Layout();  // a scroll view that was clamped settles in one more
        const uint64_t after = ui.LayoutRuns();
        world.Step(2);
        EXPECT_EQ(ui.LayoutRuns(), after) << "and settles";
    }
}

// Objects made, changed and destroyed outside every canvas (units, effects) do not lay the
// interface out again, even when they carry widgets' components.
TEST_F(LayoutChangesFixture, ChangesOutsideTheInterfaceLeaveTheLayoutStanding) {
    const uint64_t settled = ui.LayoutRuns();
    GameObject& unit = GameObject::Create("Unit");
    GameObject& part = GameObject::Create("Part", &unit.GetTransform());
    part.AddComponent<Image>();
    world.Step();
    part.SetActive(false);
    part.GetTransform().SetParent(nullptr);
    world.Step();
    Destroy(unit);
    Destroy(part);
    world.Step();
    ui.Layout();
    EXPECT_EQ(ui.LayoutRuns(), settled);
    // While a change inside still counts.
    hidden.GetGameObject().SetActive(true);
    ui.Layout();
    EXPECT_GT(ui.LayoutRuns(), settled);
}
