#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform {

class UiAtlas;

// Paints interface pictures as signed distance shapes: each shape gives, for a point in
// normalised 0..1 coordinates (y down), its distance to the outline (negative inside). A sprite is
// a list of coloured layers composited back to front, antialiased over one pixel.
namespace SpritePainter {

using Sdf = std::function<float(glm::vec2)>;

struct Layer {
    Sdf shape;
    glm::vec4 colour;
};

// 0xRRGGBB as a colour.
glm::vec4 Hex(uint32_t rgb, float a = 1.0f);

Sdf Circle(glm::vec2 c, float r);
Sdf Box(glm::vec2 c, glm::vec2 half, float radius = 0);
Sdf Segment(glm::vec2 a, glm::vec2 b, float r);
Sdf Ring(glm::vec2 c, float r, float thickness);
// A convex polygon with corners in either winding.
Sdf Polygon(std::vector<glm::vec2> pts);
Sdf Subtract(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);

// Paints a size × size sprite of the layers into the atlas under name; border as for AddSprite.
void AddLayered(UiAtlas& atlas, const std::string& name, int size, std::vector<Layer> layers,
                glm::vec4 border = glm::vec4(0.0f));

}  // namespace SpritePainter

// Paints the interface's own shapes into the atlas ("white", "rounded_rect", "rounded_rect_small",
// "rounded_outline", "circle", "ring", "soft_shadow", "gradient_vertical"), then the sprites the
// program added with AddStartupSprites.
void PaintDefaultSprites(UiAtlas& atlas);
// The program's own pictures: registered once at start-up, painted into every atlas made
// afterwards.
void AddStartupSprites(std::function<void(UiAtlas&)> paint);

}  // namespace Platform
