#include "platform/ui/FontSet.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiAtlas.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/platform/ui/UiTestScene.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Platform;
using namespace Platform::Testing;

namespace {

size_t CountColour(const DrawList2D& list, uint32_t rgba) {
    size_t n = 0;
    for (const Vertex2D& v : list.vertices) n += v.rgba == rgba;
    return n;
}

}  // namespace

// The geometry the renderer gets: sprites, Cyrillic text with a colour tag, and a scroll view
// whose content is cut to its port.
TEST(UiDraw, WidgetsBecomeOneTextureOfQuadsWithScrollContentClipped) {
    TestWorld world;
    UiSystem& ui = world.GetEngine().Service<UiSystem>();
    ASSERT_TRUE(ui.Fonts().IsLoaded(false) && ui.Fonts().IsLoaded(true)) << FontSet::kRegularPath;
    GameObject& canvas = MakeCanvas();
    RectTransform& icon = MakeRect("Icon", canvas, {0, 1}, {0, 1}, {0, 0}, {96, 96});
    icon.GetGameObject().AddComponent<Image>().sprite = "circle";
    RectTransform& label = MakeRect("Label", canvas, {0.5f, 1}, {0.5f, 1}, {0, -200}, {1000, 100});
    Text& text = label.GetGameObject().AddComponent<Text>();
    text.text = "Дерево <color=red>мало</color>";
    RectTransform& view = MakeRect("View", canvas, {0.5f, 0}, {0.5f, 0}, {0, 200}, {400, 200});
    view.GetGameObject().AddComponent<ScrollRect>().content = &MakeStretched("Content", view.GetGameObject());
    MakeStretched("Row", view.GetTransform().Find("Content")->GetGameObject())
        .GetGameObject()
        .AddComponent<Image>()
        .color = {0, 1, 0, 1};
    world.Step();

    DrawList2D list;
    ui.BuildDrawList(list, 7);
    ASSERT_FALSE(list.commands.empty());
    for (const DrawCommand2D& command : list.commands) EXPECT_EQ(command.texture, 7u);
    // The clipped row sits in a command of its own whose scissor is the view port.
    const DrawCommand2D& last = list.commands.back();
    EXPECT_EQ(last.clipX, static_cast<int>(view.PixelRect().x));
    EXPECT_EQ(last.clipWidth, static_cast<int>(view.PixelRect().width));
    // "мало" is four red glyphs, "Дерево" six white ones.
    EXPECT_EQ(CountColour(list, PackRGBA(1, 0, 0, 1)), 4u * 4u);
    EXPECT_EQ(CountColour(list, PackRGBA(1, 1, 1, 1)), 4u + 6u * 4u);
    EXPECT_EQ(CountColour(list, PackRGBA(0, 1, 0, 1)), 4u);
    EXPECT_NE(ui.Atlas().FindSprite("soft_shadow"), nullptr);
    EXPECT_TRUE(world.Lines(LogLevel::Warning).empty());
}

TEST(UiDraw, RadialFillCoversTheSweptShareOfTheRectangle) {
    TestWorld world;
    UiSystem& ui = world.GetEngine().Service<UiSystem>();
    GameObject& canvas = MakeCanvas();
    RectTransform& rt = MakeRect("Timer", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    Image& image = rt.GetGameObject().AddComponent<Image>();
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Radial360;
    for (float fill : {0.125f, 0.25f, 0.5f, 0.625f, 1.0f}) {
        image.fillAmount = fill;
        world.Step();
        DrawList2D list;
        ui.BuildDrawList(list, 1);
        float area = 0;
        for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
            const Vertex2D& a = list.vertices[list.indices[i]];
            const Vertex2D& b = list.vertices[list.indices[i + 1]];
            const Vertex2D& c = list.vertices[list.indices[i + 2]];
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        // 100 × 100 pixels; every eighth of a turn from the bottom middle passes a corner or an edge
        // middle, so there the covered share equals the fill amount.
        EXPECT_NEAR(area, 10000 * fill, 1.0f) << fill;
    }
}

TEST(UiDraw, ZRotationTurnsAnImageAboutItsPivot) {
    TestWorld world;
    UiSystem& ui = world.GetEngine().Service<UiSystem>();
    GameObject& canvas = MakeCanvas();
    // 200 × 100 pixels, pivot at its left end, turned a quarter anticlockwise: it points up.
    RectTransform& rt = MakeRect("Hand", canvas, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {400, 200});
    rt.GetGameObject().AddComponent<Image>();
    rt.GetTransform().SetLocalEulerAngles({0, 0, 90});
    world.Step();
    DrawList2D list;
    ui.BuildDrawList(list, 1);
    ASSERT_EQ(list.vertices.size(), 4u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vertex2D& v : list.vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR(minX, 270 - 50, 1e-3f);
    EXPECT_NEAR(maxX, 270 + 50, 1e-3f);
    EXPECT_NEAR(minY, 480 - 200, 1e-3f);
    EXPECT_NEAR(maxY, 480, 1e-3f);
}
