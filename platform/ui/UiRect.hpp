#pragma once

#include <glm/glm.hpp>

#include <algorithm>

namespace Platform {

// An axis-aligned rectangle. In canvas units the origin is the canvas's bottom-left corner and
// y grows upwards; in pixels the origin is the window's top-left corner and y grows downwards.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }
    UiRect Intersect(const UiRect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(XMax(), o.XMax()), y1 = std::min(YMax(), o.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
};

}  // namespace Platform
