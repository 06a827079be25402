/*
 * Draws the game's interface icons in code, each as a stack of coloured shapes added to an atlas
 * under the name that looks it up. Shapes are placed in fractions of the picture, with x to the
 * right and y downwards, and later layers cover earlier ones, so the order inside each list is
 * part of the drawing. The shapes written as lambdas return a signed distance: negative inside,
 * zero on the outline, positive outside. Install registers PaintGameSprites with the platform,
 * which then runs the three painters on the atlas it is given.
 */
#include "game/ui/GameSprites.hpp"

#include "platform/ui/SpritePainter.hpp"
#include "platform/ui/UiAtlas.hpp"

#include <cmath>
#include <vector>

namespace Game::UI {

namespace {

using namespace Platform::SpritePainter;
using Platform::UiAtlas;

void PaintResourceIcons(UiAtlas& atlas) {
    const int s = 96;
    // The pale disc for the cut face has the same 0.17 radius as the log and sits almost on its
    // end point, so it covers the log's rounded end. The ring and the dot come after it to lie on
    // top.
    AddLayered(atlas, "icon_wood", s,
               {
                   {Segment({0.22f, 0.62f}, {0.70f, 0.38f}, 0.17f), Hex(0x7A4A22)},
                   {Segment({0.24f, 0.58f}, {0.66f, 0.37f}, 0.05f), Hex(0x8F5C2E)},
                   {Circle({0.72f, 0.37f}, 0.17f), Hex(0xE2B071)},
                   {Ring({0.72f, 0.37f}, 0.09f, 0.025f), Hex(0xA8743E)},
                   {Circle({0.72f, 0.37f}, 0.025f), Hex(0xA8743E)},
               });
    AddLayered(
        atlas, "icon_rock", s,
        {
            {Polygon({{0.12f, 0.78f}, {0.22f, 0.42f}, {0.45f, 0.22f}, {0.74f, 0.30f}, {0.90f, 0.62f}, {0.80f, 0.80f}}),
             Hex(0x7E8185)},
            {Polygon({{0.24f, 0.46f}, {0.46f, 0.27f}, {0.70f, 0.34f}, {0.52f, 0.50f}}), Hex(0xA9ACB0)},
        });
    AddLayered(
        atlas, "icon_ore", s,
        {
            {Polygon({{0.12f, 0.78f}, {0.20f, 0.40f}, {0.48f, 0.20f}, {0.78f, 0.32f}, {0.90f, 0.66f}, {0.76f, 0.82f}}),
             Hex(0x5E5A57)},
            {Circle({0.40f, 0.45f}, 0.07f), Hex(0xE39B3A)},
            {Circle({0.62f, 0.58f}, 0.06f), Hex(0xE39B3A)},
            {Circle({0.36f, 0.66f}, 0.045f), Hex(0xF2C46B)},
        });
    // The two faces share the edge from x 0.26 to 0.74 at y 0.42, which is what makes them read as
    // one bar. Move that edge in both polygons or a gap opens.
    AddLayered(atlas, "icon_metal", s,
               {
                   {Polygon({{0.10f, 0.72f}, {0.26f, 0.42f}, {0.74f, 0.42f}, {0.90f, 0.72f}}), Hex(0x8E99A4)},
                   {Polygon({{0.26f, 0.42f}, {0.32f, 0.32f}, {0.68f, 0.32f}, {0.74f, 0.42f}}), Hex(0xC9D2DA)},
               });
    // Kept in a variable because the same picture is added twice, as icon_berry and as icon_food;
    // a change here shows in both.
    std::vector<Layer> berry = {
        {Segment({0.50f, 0.20f}, {0.66f, 0.12f}, 0.05f), Hex(0x3E8E3A)},
        {Circle({0.36f, 0.52f}, 0.17f), Hex(0xB0243A)},
        {Circle({0.64f, 0.52f}, 0.17f), Hex(0xC42C44)},
        {Circle({0.50f, 0.74f}, 0.17f), Hex(0xA21F35)},
        {Circle({0.31f, 0.46f}, 0.04f), Hex(0xF2A0AC)},
        {Circle({0.59f, 0.46f}, 0.04f), Hex(0xF2A0AC)},
    };
    AddLayered(atlas, "icon_berry", s, berry);
    AddLayered(atlas, "icon_food", s, berry);
    AddLayered(atlas, "icon_fish", s,
               {
                   {Polygon({{0.70f, 0.50f}, {0.92f, 0.30f}, {0.92f, 0.70f}}), Hex(0x2F7FB8)},
                   {[](glm::vec2 p) {
                        // Dividing by the radii turns the ellipse into a unit circle, so length 1
                        // is the outline: at x 0.76, y 0.5, q is (1, 0) and the result is 0. The
                        // body spans x 0.12 to 0.76 and overlaps the tail, which starts at 0.70.
                        glm::vec2 q = (p - glm::vec2(0.44f, 0.5f)) / glm::vec2(0.32f, 0.18f);
                        // Scaling by the smaller radius brings the value back to picture units. It
                        // is exact along the short axis and too small along the long one: at x
                        // 0.92, y 0.5 it gives 0.09 where the true distance is 0.16. The outline
                        // itself is not moved.
                        return (glm::length(q) - 1.0f) * 0.18f;
                    },
                    Hex(0x4AA3DF)},
                   {Circle({0.26f, 0.46f}, 0.035f), Hex(0x10202C)},
               });
    // The rim is the part of the 0.42 disc that the 0.35 disc leaves uncovered, a band 0.07 wide.
    AddLayered(atlas, "icon_coin", s,
               {
                   {Circle({0.5f, 0.5f}, 0.42f), Hex(0xD39B16)},
                   {Circle({0.5f, 0.5f}, 0.35f), Hex(0xF5C534)},
                   {Box({0.5f, 0.5f}, {0.06f, 0.18f}, 0.03f), Hex(0xD39B16)},
               });
}

void PaintSymbolIcons(UiAtlas& atlas) {
    const int s = 96;
    // White lets a tint come through unchanged. The hammer, gear and lock below are drawn in their
    // own colours instead.
    glm::vec4 white(1.0f);
    AddLayered(atlas, "icon_hammer", s,
               {
                   {Segment({0.30f, 0.80f}, {0.62f, 0.40f}, 0.055f), Hex(0x8A5A2C)},
                   {Polygon({{0.38f, 0.30f}, {0.60f, 0.12f}, {0.88f, 0.44f}, {0.66f, 0.62f}}), Hex(0x9AA3AC)},
               });
    AddLayered(atlas, "icon_gear", s,
               {
                   {Subtract(
                        [](glm::vec2 p) {
                            glm::vec2 d = p - glm::vec2(0.5f);
                            float angle = std::atan2(d.y, d.x);
                            // The cosine peaks eight times per turn, giving eight teeth. At angle
                            // 0 it is 1, so the radius is 0.32 + 0.07 = 0.39; at 22.5 degrees it
                            // is -1 and the radius stays 0.32. The 0.2 threshold makes each tooth
                            // a little narrower than the gap beside it, about 20 of every 45
                            // degrees.
                            float tooth = std::cos(angle * 8.0f) > 0.2f ? 0.07f : 0.0f;
                            return glm::length(d) - (0.32f + tooth);
                        },
                        Circle({0.5f, 0.5f}, 0.13f)),
                    Hex(0x9AA3AC)},
               });
    // The box cuts the ring at y 0.5 to leave an arch. The lock's body starts higher, at y 0.43,
    // and is painted afterwards, so it hides the cut ends.
    AddLayered(atlas, "icon_lock", s,
               {
                   {Intersect(Ring({0.5f, 0.42f}, 0.2f, 0.08f), Box({0.5f, 0.3f}, {0.4f, 0.2f})), Hex(0xB8C0C8)},
                   {Box({0.5f, 0.65f}, {0.3f, 0.22f}, 0.05f), Hex(0xE0A93A)},
                   {Circle({0.5f, 0.62f}, 0.06f), Hex(0x6B4A12)},
               });
    // Both strokes meet at the same point with the same thickness, which keeps the corner closed.
    AddLayered(atlas, "icon_check", s,
               {
                   {Segment({0.18f, 0.52f}, {0.40f, 0.74f}, 0.075f), white},
                   {Segment({0.40f, 0.74f}, {0.82f, 0.26f}, 0.075f), white},
               });
    AddLayered(atlas, "icon_arrow", s,
               {
                   {Segment({0.16f, 0.5f}, {0.60f, 0.5f}, 0.07f), white},
                   {Polygon({{0.52f, 0.22f}, {0.88f, 0.5f}, {0.52f, 0.78f}}), white},
               });
    // Points down at a worker that waits for its tap.
    AddLayered(atlas, "icon_arrow_down", s,
               {
                   {Segment({0.5f, 0.12f}, {0.5f, 0.56f}, 0.09f), white},
                   {Polygon({{0.18f, 0.48f}, {0.82f, 0.48f}, {0.5f, 0.9f}}), white},
               });
    AddLayered(atlas, "icon_close", s,
               {
                   {Segment({0.22f, 0.22f}, {0.78f, 0.78f}, 0.075f), white},
                   {Segment({0.78f, 0.22f}, {0.22f, 0.78f}, 0.075f), white},
               });
    AddLayered(atlas, "icon_play", s, {{Polygon({{0.28f, 0.18f}, {0.84f, 0.5f}, {0.28f, 0.82f}}), white}});
    AddLayered(atlas, "icon_plus", s,
               {
                   {Segment({0.5f, 0.2f}, {0.5f, 0.8f}, 0.075f), white},
                   {Segment({0.2f, 0.5f}, {0.8f, 0.5f}, 0.075f), white},
               });
    AddLayered(atlas, "icon_star", s,
               {
                   {[](glm::vec2 p) {
                        glm::vec2 d = p - glm::vec2(0.5f, 0.54f);
                        // Swapping the arguments and negating y puts angle 0 straight up, so one
                        // point of the star faces upwards. The centre lies at y 0.54 because the
                        // top point reaches 0.42 above it and the lower two only about 0.34 below,
                        // which puts the star between y 0.12 and 0.88.
                        float angle = std::atan2(d.x, -d.y);
                        // k is the angle to the nearest of five points, which lie 0.4 pi apart.
                        // The added 2.2 pi keeps fmod's input positive for every atan2 result and
                        // lines the points up: at angle 0, 2.2 pi leaves 0.2 pi, and subtracting
                        // 0.2 pi gives k = 0.
                        float k =
                            std::fabs(std::fmod(angle + 3.14159265f * 2.2f, 3.14159265f * 0.4f) - 3.14159265f * 0.2f);
                        // The radius falls evenly from 0.42 at a point, where k is 0, to 0.18 in
                        // the notch between two points, where k is 0.2 pi.
                        float r = 0.18f + 0.24f * (1.0f - k / (3.14159265f * 0.2f));
                        // The difference is measured along the radius, which overstates the
                        // distance to the slanted sides. The factor shrinks it, and since zero
                        // stays zero the outline does not move.
                        return (glm::length(d) - r) * 0.6f;
                    },
                    white},
               });
    AddLayered(atlas, "icon_clock", s,
               {
                   {Circle({0.5f, 0.5f}, 0.40f), white},
                   {Circle({0.5f, 0.5f}, 0.32f), Hex(0x30343A)},
                   {Segment({0.5f, 0.5f}, {0.5f, 0.28f}, 0.035f), white},
                   {Segment({0.5f, 0.5f}, {0.66f, 0.58f}, 0.035f), white},
               });
    // The second triangle is the first moved right by 0.34, so it starts at x 0.48, just before
    // the first one's tip at 0.50.
    AddLayered(atlas, "icon_speed", s,
               {
                   {Polygon({{0.14f, 0.22f}, {0.50f, 0.5f}, {0.14f, 0.78f}}), white},
                   {Polygon({{0.48f, 0.22f}, {0.84f, 0.5f}, {0.48f, 0.78f}}), white},
               });
    // A hand pointing down at the control the tutorial asks for: a dark rim, then the hand. The
    // fingertip's rim touches the lower edge at x 0.46 (the overlay puts that point on the control).
    const glm::vec4 rim = Hex(0x2B2F3A), skin = Hex(0xFFE2B8);
    // All three rim shapes come before the skin shapes, so no dark line crosses the joints of
    // finger, palm and thumb. The rim is the difference in size: 0.12 against 0.075 leaves 0.045
    // around the finger.
    AddLayered(atlas, "icon_hand", s,
               {
                   {Segment({0.46f, 0.54f}, {0.46f, 0.12f}, 0.12f), rim},
                   {Box({0.52f, 0.68f}, {0.24f, 0.22f}, 0.10f), rim},
                   {Segment({0.30f, 0.60f}, {0.20f, 0.46f}, 0.10f), rim},
                   {Segment({0.46f, 0.54f}, {0.46f, 0.12f}, 0.075f), skin},
                   {Box({0.52f, 0.68f}, {0.20f, 0.18f}, 0.08f), skin},
                   {Segment({0.30f, 0.60f}, {0.21f, 0.47f}, 0.06f), skin},
               });
    AddLayered(atlas, "icon_ad", s,
               {
                   {Box({0.5f, 0.5f}, {0.42f, 0.30f}, 0.10f), Hex(0xF5A623)},
                   {Polygon({{0.40f, 0.34f}, {0.66f, 0.5f}, {0.40f, 0.66f}}), white},
               });
}

// One picture per building of the building list, named as the buildings' level files name them.
void PaintBuildingIcons(UiAtlas& atlas) {
    const int s = 96;
    // Shared by the icons below so that equal materials match; the storage lambda uses wood and
    // roof as well.
    const glm::vec4 wood = Hex(0x8A5A2C), woodLight = Hex(0xB9824A), stone = Hex(0x8E949A), stoneLight = Hex(0xB8BEC4);
    const glm::vec4 roof = Hex(0xC0492F), iron = Hex(0xA9B2BA), dark = Hex(0x3A2A1A);
    AddLayered(atlas, "icon_axe", s,
               {
                   {Segment({0.30f, 0.86f}, {0.62f, 0.20f}, 0.05f), wood},
                   {Polygon({{0.50f, 0.18f}, {0.80f, 0.10f}, {0.86f, 0.42f}, {0.58f, 0.40f}}), iron},
                   {Segment({0.80f, 0.12f}, {0.86f, 0.40f}, 0.025f), stoneLight},
               });
    // The box covers y 0 to 0.48 and keeps only the upper arc of the ring. The arc's middle is at
    // y 0.62 - 0.40 = 0.22, close to the handle's end at (0.60, 0.26), so head and handle have to
    // be moved together.
    AddLayered(atlas, "icon_pickaxe", s,
               {
                   {Segment({0.28f, 0.86f}, {0.60f, 0.26f}, 0.05f), wood},
                   {Intersect(Ring({0.60f, 0.62f}, 0.40f, 0.07f), Box({0.5f, 0.24f}, {0.5f, 0.24f})), iron},
               });
    // The line starts at the rod's tip and ends at y 0.62, under the float, whose top edge is at
    // 0.60.
    AddLayered(atlas, "icon_fishing_rod", s,
               {
                   {Segment({0.16f, 0.86f}, {0.74f, 0.14f}, 0.04f), wood},
                   {Segment({0.74f, 0.14f}, {0.74f, 0.62f}, 0.012f), Hex(0xE8E8E8)},
                   {Circle({0.74f, 0.66f}, 0.06f), roof},
                   {Circle({0.30f, 0.70f}, 0.07f), dark},
               });
    // The bag starts at y 0.28 and is painted over the ring, so only the ring's upper part shows,
    // as a handle.
    AddLayered(atlas, "icon_backpack", s,
               {
                   {Ring({0.5f, 0.26f}, 0.12f, 0.04f), dark},
                   {Box({0.5f, 0.58f}, {0.30f, 0.30f}, 0.10f), Hex(0x9C6B3A)},
                   {Box({0.5f, 0.66f}, {0.20f, 0.12f}, 0.05f), woodLight},
                   {Box({0.5f, 0.52f}, {0.30f, 0.03f}), dark},
               });
    AddLayered(atlas, "icon_boots", s,
               {
                   {Box({0.40f, 0.44f}, {0.14f, 0.28f}, 0.05f), Hex(0x7A4A22)},
                   {Box({0.52f, 0.74f}, {0.26f, 0.10f}, 0.08f), Hex(0x7A4A22)},
                   {Box({0.52f, 0.84f}, {0.28f, 0.03f}), dark},
                   {Box({0.40f, 0.24f}, {0.15f, 0.04f}), woodLight},
               });
    AddLayered(atlas, "icon_workbench", s,
               {
                   {Box({0.5f, 0.40f}, {0.40f, 0.07f}, 0.02f), woodLight},
                   {Box({0.22f, 0.66f}, {0.05f, 0.22f}), wood},
                   {Box({0.78f, 0.66f}, {0.05f, 0.22f}), wood},
                   {Segment({0.40f, 0.30f}, {0.62f, 0.14f}, 0.035f), iron},
               });
    AddLayered(atlas, "icon_tower", s,
               {
                   {Box({0.5f, 0.60f}, {0.20f, 0.32f}), stone},
                   {Polygon({{0.22f, 0.32f}, {0.5f, 0.06f}, {0.78f, 0.32f}}), roof},
                   {Box({0.5f, 0.78f}, {0.07f, 0.12f}, 0.05f), dark},
                   {Box({0.5f, 0.46f}, {0.05f, 0.06f}), dark},
               });
    AddLayered(atlas, "icon_food_hut", s,
               {
                   {Box({0.5f, 0.66f}, {0.32f, 0.22f}), woodLight},
                   {Polygon({{0.10f, 0.48f}, {0.5f, 0.14f}, {0.90f, 0.48f}}), Hex(0xD9A441)},
                   {Circle({0.5f, 0.68f}, 0.10f), Hex(0xB0243A)},
               });
    // The three storages: a shed with a pile of what it holds in front.
    auto storage = [&](const char* name, std::vector<Layer> pile) {
        std::vector<Layer> layers = {
            {Box({0.5f, 0.60f}, {0.36f, 0.26f}), wood},
            {Polygon({{0.08f, 0.40f}, {0.5f, 0.12f}, {0.92f, 0.40f}}), roof},
        };
        // Appended after the shed, because list order is paint order: the pile has to come last to
        // stand in front.
        layers.insert(layers.end(), pile.begin(), pile.end());
        AddLayered(atlas, name, s, layers);
    };
    storage("icon_wood_storage", {
                                     {Circle({0.34f, 0.76f}, 0.10f), Hex(0xE2B071)},
                                     {Circle({0.56f, 0.76f}, 0.10f), Hex(0xE2B071)},
                                     {Circle({0.45f, 0.60f}, 0.10f), Hex(0xE2B071)},
                                 });
    storage("icon_rock_storage", {
                                     {Circle({0.38f, 0.76f}, 0.12f), stoneLight},
                                     {Circle({0.62f, 0.78f}, 0.10f), stone},
                                 });
    // The specks must stay within the dark lump to look embedded. The first lies about 0.064 from
    // its centre, and with its own radius of 0.04 reaches 0.104, inside the lump's 0.14.
    storage("icon_ore_storage", {
                                    {Circle({0.45f, 0.76f}, 0.14f), Hex(0x5E5A57)},
                                    {Circle({0.40f, 0.72f}, 0.04f), Hex(0xE39B3A)},
                                    {Circle({0.52f, 0.80f}, 0.035f), Hex(0xF2C46B)},
                                });
    // The side pieces mirror each other about x 0.5, and their inner edges at 0.34 and 0.66 are
    // the sides of the post, so widening the post means moving them too.
    AddLayered(atlas, "icon_totem", s,
               {
                   {Box({0.5f, 0.56f}, {0.16f, 0.36f}, 0.04f), wood},
                   {Polygon({{0.14f, 0.30f}, {0.34f, 0.24f}, {0.34f, 0.36f}}), roof},
                   {Polygon({{0.86f, 0.30f}, {0.66f, 0.24f}, {0.66f, 0.36f}}), roof},
                   {Circle({0.43f, 0.36f}, 0.035f), dark},
                   {Circle({0.57f, 0.36f}, 0.035f), dark},
                   {Box({0.5f, 0.62f}, {0.10f, 0.025f}), dark},
               });
    // The stone is painted after the posts and hides their lower ends, which reach y 0.68 while
    // the stone starts at 0.56. The water strip comes last to lie on the stone's upper part.
    AddLayered(atlas, "icon_well", s,
               {
                   {Box({0.22f, 0.42f}, {0.03f, 0.26f}), wood},
                   {Box({0.78f, 0.42f}, {0.03f, 0.26f}), wood},
                   {Polygon({{0.12f, 0.26f}, {0.5f, 0.08f}, {0.88f, 0.26f}}), roof},
                   {Box({0.5f, 0.72f}, {0.34f, 0.16f}, 0.04f), stone},
                   {Box({0.5f, 0.60f}, {0.30f, 0.03f}), Hex(0x4AA3DF)},
               });
}

// The one function the platform is given, so a new group of icons reaches the atlas only if it is
// called from here.
void PaintGameSprites(UiAtlas& atlas) {
    PaintResourceIcons(atlas);
    PaintSymbolIcons(atlas);
    PaintBuildingIcons(atlas);
}

}  // namespace

void GameSprites::Install() {
    // Lives as long as the program, so later calls return before they can register the painter
    // again. Only the function is handed over here; the painting needs an atlas, which the
    // platform passes in.
    static bool installed = false;
    if (installed) return;
    installed = true;
    Platform::AddStartupSprites(&PaintGameSprites);
}

}  // namespace Game::UI
