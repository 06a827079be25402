#pragma once

#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

namespace Platform {

// The root of a widget tree. Its rectangle is the whole window, measured in canvas units: the
// reference resolution (1080 × 1920) is fitted into the window whole, scale = min(width / 1080,
// height / 1920), so nothing laid out for the reference size is ever cut off; a window wider
// (or taller) than the reference shape gets a canvas wider (or taller) than the reference.
// Canvases are drawn in sortingOrder, lower first; equal orders in creation order.
//
// A world canvas (worldSpace) stands at its object's place in the 3D view instead: its rectangle
// is its RectTransform's sizeDelta, with the pivot on the point where the main camera sees the
// object (moved by anchoredPosition, in canvas units), always facing the viewer. It is drawn at the window canvases'
// scale times referenceDistance / distance from the camera, kept between minWorldScale and 1 so that it stays readable
// far away (referenceDistance 0: the same size at every distance); the object's own X/Y scale grows or shrinks it about
// the pivot (show and hide clips). World canvases are drawn under every window canvas, the farthest first, and never
// take a tap: taps go to the world behind them.
class Canvas final : public ComponentBase<Canvas> {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    int sortingOrder = 0;
    bool worldSpace = false;
    float referenceDistance = 0.0f;
    float minWorldScale = 0.5f;
    template <typename V>
    void Fields(V& v) {
        v("referenceResolution", referenceResolution);
        v("sortingOrder", sortingOrder);
        v.Check(referenceResolution.x > 0 && referenceResolution.y > 0, "referenceResolution must be positive");
        v("worldSpace", worldSpace);
        v("referenceDistance", referenceDistance);
        v("minWorldScale", minWorldScale);
        v.Check(referenceDistance >= 0.0f, "referenceDistance must not be negative");
        v.Check(minWorldScale > 0.0f && minWorldScale <= 1.0f, "minWorldScale must lie in (0, 1]");
    }

    // Window pixels per canvas unit, and the canvas size in canvas units, for a framebuffer size.
    float ScaleFor(int screenWidth, int screenHeight) const;
    glm::vec2 SizeFor(int screenWidth, int screenHeight) const;
    // As of the last layout.
    float ScaleFactor() const { return _scale; }
    // A world canvas: whether it lies in front of the camera, and the window pixel its pivot is
    // drawn at (as of the last placement, before each layout).
    bool InView() const { return _inView; }
    glm::vec2 ScreenPoint() const { return _screenPoint; }

    // A canvas brings the interface service into being, so its widgets are laid out and drawn.
    void Awake() override;

private:
    friend class UiSystem;
    float _scale = 1.0f;
    glm::vec2 _screenPoint{0.0f};
    float _distanceScale = 1.0f;
    float _depth = 0.0f;
    bool _inView = false;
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
};

}  // namespace Platform
