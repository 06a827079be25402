#pragma once

#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

namespace Platform {

// The root of a widget tree. Its rectangle is the whole window, measured in canvas units: the
// reference resolution (1080 × 1920) is fitted into the window whole, scale = min(width / 1080,
// height / 1920), so nothing laid out for the reference size is ever cut off; a window wider
// (or taller) than the reference shape gets a canvas wider (or taller) than the reference.
// Canvases are drawn in sortingOrder, lower first; equal orders in creation order.
class Canvas final : public ComponentBase<Canvas> {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    int sortingOrder = 0;
    template <typename V>
    void Fields(V& v) {
        v("referenceResolution", referenceResolution);
        v("sortingOrder", sortingOrder);
        v.Check(referenceResolution.x > 0 && referenceResolution.y > 0, "referenceResolution must be positive");
    }

    // Window pixels per canvas unit, and the canvas size in canvas units, for a framebuffer size.
    float ScaleFor(int screenWidth, int screenHeight) const;
    glm::vec2 SizeFor(int screenWidth, int screenHeight) const;
    // As of the last layout.
    float ScaleFactor() const { return _scale; }

    // A canvas brings the interface service into being, so its widgets are laid out and drawn.
    void Awake() override;

    const char* TypeName() const override { return "Canvas"; }

private:
    friend class UiSystem;
    float _scale = 1.0f;
};

// Fades a whole subtree and decides whether it can be used or hit: alpha multiplies every
// graphic below; interactable false disables the controls below; blocksRaycasts false lets taps
// pass through the subtree to whatever lies underneath.
class CanvasGroup final : public ComponentBase<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    template <typename V>
    void Fields(V& v) {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
    }

    const char* TypeName() const override { return "CanvasGroup"; }
};

}  // namespace Platform
