/*
 * Fits the reference resolution into a framebuffer and derives the canvas size from that scale.
 */
#include "platform/ui/Canvas.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/UiSystem.hpp"

#include <algorithm>

namespace Platform {

void Canvas::Awake() {
    GetGameObject().GetEngine().Service<UiSystem>();
}

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
    float sx = screenWidth / std::max(1.0f, referenceResolution.x);
    float sy = screenHeight / std::max(1.0f, referenceResolution.y);
    // For a 1080 × 2400 window the ratios are 1 and 1.25, so the scale is 1; the floor keeps
    // SizeFor from dividing by zero.
    return std::max(1e-4f, std::min(sx, sy));
}

glm::vec2 Canvas::SizeFor(int screenWidth, int screenHeight) const {
    float scale = ScaleFor(screenWidth, screenHeight);
    return glm::vec2(screenWidth / scale, screenHeight / scale);
}

}  // namespace Platform
