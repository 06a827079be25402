/*
 * Builds sprites from distance functions. The shape builders return closures that own copies of
 * their parameters, and Subtract and Intersect wrap such closures in new ones; AddLayered turns a
 * stack of them into a per-pixel painter for the atlas. Start-up painters share one list, which
 * PaintDefaultSprites runs after the built-in shapes, so a painter added later misses atlases
 * already painted.
 */
#include "platform/ui/SpritePainter.hpp"

#include "platform/ui/UiAtlas.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace SpritePainter {

glm::vec4 Hex(uint32_t rgb, float a) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

Sdf Circle(glm::vec2 c, float r) {
    return [=](glm::vec2 p) { return glm::length(p - c) - r; };
}
Sdf Box(glm::vec2 c, glm::vec2 half, float radius) {
    return [=](glm::vec2 p) {
        // half includes the rounded corners: the box is shrunk by radius here and the distance
        // grown back by it below. With half 0.5 and radius 0.25, the centre gives -0.25 - 0.25 =
        // -0.5.
        glm::vec2 q = glm::abs(p - c) - half + radius;
        return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}
Sdf Segment(glm::vec2 a, glm::vec2 b, float r) {
    return [=](glm::vec2 p) {
        glm::vec2 pa = p - a, ba = b - a;
        // The clamp keeps the nearest point between a and b, which rounds the ends. The two points
        // must differ, since their squared distance is the divisor.
        float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - r;
    };
}
Sdf Ring(glm::vec2 c, float r, float thickness) {
    // The band is centred on r: radius 0.45 with thickness 0.1 covers 0.4 to 0.5.
    return [=](glm::vec2 p) { return std::fabs(glm::length(p - c) - r) - thickness * 0.5f; };
}
// A convex polygon with corners in either winding: the largest distance outside an edge.
Sdf Polygon(std::vector<glm::vec2> pts) {
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // The sign of the summed area tells the winding, and flips the edge normals so that they point
    // outward either way.
    float sign = area > 0 ? 1.0f : -1.0f;
    return [=](glm::vec2 p) {
        float d = -1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            glm::vec2 e = glm::normalize(b - a);
            glm::vec2 outward = glm::vec2(e.y, -e.x) * sign;
            d = std::max(d, glm::dot(p - a, outward));
        }
        return d;
    };
}
Sdf Subtract(Sdf a, Sdf b) {
    // Negating b makes its inside count as outside, which cuts it out of a.
    return [=](glm::vec2 p) { return std::max(a(p), -b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}

void AddLayered(UiAtlas& atlas, const std::string& name, int size, std::vector<Layer> layers, glm::vec4 border) {
    float pixel = 1.0f / size;
    atlas.AddSprite(
        name, size, size,
        [layers, pixel, size](float x, float y) {
            glm::vec2 p(x / size, y / size);
            glm::vec4 out(0.0f);
            for (const Layer& layer : layers) {
                // Coverage is 0.5 on the outline and reaches 1 half a pixel inside and 0 half a
                // pixel outside.
                float coverage = std::clamp(0.5f - layer.shape(p) / pixel, 0.0f, 1.0f);
                float a = layer.colour.a * coverage;
                // Skipping empty layers also keeps outA above zero for the division.
                if (a <= 0) continue;
                float outA = a + out.a * (1 - a);
                // Colours are kept unpremultiplied, hence the division by outA. A layer of alpha
                // 0.5 over an opaque one gives an even mix with alpha 1.
                glm::vec3 rgb = (glm::vec3(layer.colour) * a + glm::vec3(out) * out.a * (1 - a)) / outA;
                out = glm::vec4(rgb, outA);
            }
            return out;
        },
        border);
}

}  // namespace SpritePainter

namespace {

using namespace SpritePainter;

std::vector<std::function<void(UiAtlas&)>>& StartupPainters() {
    // Created on first use, so it is ready even for calls made during static initialisation.
    static std::vector<std::function<void(UiAtlas&)>> painters;
    return painters;
}

void PaintShapes(UiAtlas& atlas) {
    glm::vec4 white(1.0f);
    atlas.AddSprite("white", 8, 8, [](float, float) { return glm::vec4(1.0f); });
    // The corner radius is 0.25 * 64 = 16 pixels, which fits within the 20 pixel border.
    AddLayered(atlas, "rounded_rect", 64, {{Box({0.5f, 0.5f}, {0.5f, 0.5f}, 0.25f), white}}, glm::vec4(20.0f));
    AddLayered(atlas, "rounded_rect_small", 32, {{Box({0.5f, 0.5f}, {0.5f, 0.5f}, 0.2f), white}}, glm::vec4(8.0f));
    AddLayered(atlas, "rounded_outline", 64,
               {{Subtract(Box({0.5f, 0.5f}, {0.5f, 0.5f}, 0.25f), Box({0.5f, 0.5f}, {0.42f, 0.42f}, 0.18f)), white}},
               glm::vec4(20.0f));
    AddLayered(atlas, "circle", 64, {{Circle({0.5f, 0.5f}, 0.5f), white}});
    AddLayered(atlas, "ring", 64, {{Ring({0.5f, 0.5f}, 0.45f, 0.1f), white}});
    // A blurred rounded box: alpha falls off over the outer part of the sprite.
    atlas.AddSprite(
        "soft_shadow", 64, 64,
        [](float x, float y) {
            Sdf box = Box({0.5f, 0.5f}, {0.22f, 0.22f}, 0.1f);
            float d = box(glm::vec2(x / 64.0f, y / 64.0f));
            // The fade ends 0.26 beyond a half extent of 0.22, at 0.48 from the centre, so the
            // sides reach zero just before the sprite's edge at 0.5.
            float t = std::clamp(1.0f - d / 0.26f, 0.0f, 1.0f);
            return glm::vec4(0, 0, 0, t * t * (3 - 2 * t) * 0.6f);
        },
        glm::vec4(28.0f));
    atlas.AddSprite("gradient_vertical", 4, 64, [](float, float y) { return glm::vec4(1, 1, 1, 1 - y / 64.0f); });
}

}  // namespace

void PaintDefaultSprites(UiAtlas& atlas) {
    PaintShapes(atlas);
    for (const auto& paint : StartupPainters()) paint(atlas);
}

void AddStartupSprites(std::function<void(UiAtlas&)> paint) {
    StartupPainters().push_back(std::move(paint));
}

}  // namespace Platform
