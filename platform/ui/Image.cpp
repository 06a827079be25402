/*
 * Turns an image into quads or triangles for the interface mesh. Populate resolves the sprite,
 * fits the rectangle to its aspect if asked, settles the effective type, and then draws a plain
 * quad, a cropped quad, a nine-part grid or a radial fan. Positions are window pixels with y
 * downwards, and texture coordinates are cut in step with them so that a partial fill reveals the
 * picture instead of squeezing it. Without a sprite the same paths draw a plain colour.
 */
#include "platform/ui/Image.hpp"

#include "platform/core/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/UiAtlas.hpp"
#include "platform/ui/UiMesh.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform {

const Sprite* Image::ResolveSprite(UiAtlas& atlas) {
    if (sprite.empty()) return nullptr;
    // The lookup runs again only when the name changes, which also re-arms the warning; a failed
    // lookup is remembered too, so it is logged once per name.
    if (sprite != _resolvedName) {
        _resolvedName = sprite;
        _resolved = atlas.FindSprite(sprite);
        _warned = false;
    }
    if (!_resolved && !_warned) {
        _warned = true;
        Log::Warning("Image on '" + GetGameObject().Name() + "': no sprite named '" + sprite +
                     "' in the interface atlas; drawn as a plain colour");
    }
    return _resolved;
}

void Image::Populate(UiMesh& mesh, const GraphicDrawContext& context) {
    UiAtlas& atlas = *context.atlas;
    const Sprite* s = ResolveSprite(atlas);
    glm::vec2 white = atlas.WhiteUv();
    // Both corners on the same white texel make the whole quad sample white, leaving just the
    // tint.
    glm::vec4 uv = s ? s->uv : glm::vec4(white, white);
    uint32_t rgba = [&] {
        glm::vec4 c = FinalColour(context.alpha);
        return PackRGBA(c.r, c.g, c.b, c.a);
    }();
    UiRect r = context.pixelRect;
    if (preserveAspect && s && s->width > 0 && s->height > 0) {
        float aspect = static_cast<float>(s->width) / s->height;
        // A square sprite in a 200 × 100 rectangle becomes 100 × 100, moved 50 pixels right to
        // stay centred.
        float w = std::min(r.width, r.height * aspect), h = w / aspect;
        r = UiRect{r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
    }
    Type effective = type;
    if (effective == Type::Auto) effective = (s && s->border != glm::vec4(0.0f)) ? Type::Sliced : Type::Simple;
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (effective == Type::Filled) {
        if (fill <= 0) return;
        if (fillMethod == FillMethod::Radial360) {
            DrawRadial(mesh, r, uv, rgba);
            return;
        }
        bool horizontal = fillMethod == FillMethod::Horizontal;
        // Fill origin 0 is left (horizontal) or bottom (vertical); pixel y runs downwards.
        if (horizontal) {
            // With a width of 200 and a fill of 0.25, 50 pixels are drawn, showing the matching
            // quarter of the texture from the side the fill starts at.
            float w = r.width * fill;
            float u = (uv.z - uv.x) * fill;
            if (fillOrigin == 1)
                mesh.Quad(r.XMax() - w, r.y, r.XMax(), r.YMax(), {uv.z - u, uv.y, uv.z, uv.w}, rgba);
            else
                mesh.Quad(r.x, r.y, r.x + w, r.YMax(), {uv.x, uv.y, uv.x + u, uv.w}, rgba);
        } else {
            float h = r.height * fill;
            float v = (uv.w - uv.y) * fill;
            if (fillOrigin == 1)
                mesh.Quad(r.x, r.y, r.XMax(), r.y + h, {uv.x, uv.y, uv.z, uv.y + v}, rgba);
            else
                mesh.Quad(r.x, r.YMax() - h, r.XMax(), r.YMax(), {uv.x, uv.w - v, uv.z, uv.w}, rgba);
        }
        return;
    }
    // Slicing needs a sprite for its borders; without one the plain quad below is drawn.
    if (effective == Type::Sliced && s) {
        DrawSliced(mesh, r, *s, context, rgba);
        return;
    }
    mesh.Quad(r.x, r.y, r.XMax(), r.YMax(), uv, rgba);
}

void Image::DrawSliced(UiMesh& mesh, const UiRect& r, const Sprite& s, const GraphicDrawContext& c,
                       uint32_t rgba) const {
    // Borders keep their size in layout units (one atlas pixel per unit); when the rectangle is
    // smaller than both borders together they shrink in proportion.
    glm::vec2 ppu = c.pixelsPerUnit * pixelsPerUnitMultiplier;
    // The border is stored as left, bottom, right, top, so the top edge comes from w and the
    // bottom from y.
    float left = s.border.x * ppu.x, right = s.border.z * ppu.x;
    float top = s.border.w * ppu.y, bottom = s.border.y * ppu.y;
    if (left + right > r.width && left + right > 0) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and meet
        // exactly.
        float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > r.height && top + bottom > 0) {
        float k = r.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    float du = (s.uv.z - s.uv.x) / s.width, dv = (s.uv.w - s.uv.y) / s.height;
    float xs[4] = {r.x, r.x + left, r.XMax() - right, r.XMax()};
    float ys[4] = {r.y, r.y + top, r.YMax() - bottom, r.YMax()};
    // Texture cuts use the unscaled border, so a shrunken corner still shows its whole part of the
    // sprite.
    float us[4] = {s.uv.x, s.uv.x + s.border.x * du, s.uv.z - s.border.z * du, s.uv.z};
    float vs[4] = {s.uv.y, s.uv.y + s.border.w * dv, s.uv.w - s.border.y * dv, s.uv.w};
    // Cells without width or height, as left by a zero border or shrunken sides, are skipped.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            if (xs[col + 1] > xs[col] && ys[row + 1] > ys[row])
                mesh.Quad(xs[col], ys[row], xs[col + 1], ys[row + 1], {us[col], vs[row], us[col + 1], vs[row + 1]},
                          rgba);
}

void Image::DrawRadial(UiMesh& mesh, const UiRect& r, const glm::vec4& uv, uint32_t rgba) const {
    // A fan from the centre; directions are in a unit square (y up) and pushed out to its edge, so
    // the sweep is even along the sides the way a clock hand crosses a square face.
    const float pi = 3.14159265358979f;
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    float startAngles[4] = {-pi / 2, 0.0f, pi / 2, pi};  // bottom, right, top, left
    float start = startAngles[std::clamp(fillOrigin, 0, 3)];
    // Angles grow counter-clockwise with y up, so a clockwise sweep is negative. Populate returns
    // early on an empty fill, which keeps the divisions by sweep below from dividing by zero.
    float sweep = fill * 2 * pi * (fillClockwise ? -1.0f : 1.0f);
    auto vertexAt = [&](glm::vec2 q) {  // q in -1..1, y up
        float fx = (q.x + 1) * 0.5f, fy = (1 - q.y) * 0.5f;
        return Vertex2D{r.x + fx * r.width, r.y + fy * r.height, uv.x + fx * (uv.z - uv.x), uv.y + fy * (uv.w - uv.y),
                        rgba};
    };
    auto edgePoint = [](float angle) {
        glm::vec2 d(std::cos(angle), std::sin(angle));
        // Dividing by the larger component moves the point from the circle to the square: at 45
        // degrees (0.707, 0.707) becomes (1, 1).
        float m = std::max(std::fabs(d.x), std::fabs(d.y));
        return d / m;
    };
    std::vector<float> angles{start};
    // Every square corner crossed by the sweep becomes a vertex, so the edges stay straight.
    for (int k = -8; k <= 8; ++k) {
        float corner = pi / 4 + k * pi / 2;
        // t is the corner's share of the sweep in either direction. Half a clockwise fill from the
        // bottom runs from -90 to -270 degrees and crosses -135 and -225, at t = 0.25 and 0.75,
        // giving three triangles.
        float t = (corner - start) / sweep;
        if (t > 0 && t < 1) angles.push_back(corner);
    }
    angles.push_back(start + sweep);
    // Ordering by share of the sweep, not by angle, also suits clockwise fills, whose angles fall;
    // the two end points stay in place.
    std::sort(angles.begin() + 1, angles.end() - 1,
              [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    Vertex2D centre = vertexAt({0, 0});
    for (size_t i = 0; i + 1 < angles.size(); ++i)
        mesh.Triangle(centre, vertexAt(edgePoint(angles[i])), vertexAt(edgePoint(angles[i + 1])));
}

}  // namespace Platform
