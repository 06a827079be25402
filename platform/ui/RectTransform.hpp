#pragma once

#include "platform/scene/Component.hpp"
#include "platform/ui/UiRect.hpp"

#include <glm/glm.hpp>

namespace Platform {

// The rectangle of an interface object, placed relative to its parent's rectangle.
//
// Canvas units have their origin at the bottom-left corner and y growing upwards. Anchors are
// fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right); with equal anchors the
// rectangle has the size sizeDelta, otherwise sizeDelta is added to the anchored span. The pivot
// (a fraction of the own rectangle) sits at the anchor reference point plus anchoredPosition,
// and the object's Transform scale shrinks or grows it (and its children) around the pivot.
// The Transform's position is not used; its z rotation turns the object's own graphics about the
// pivot as they are drawn (a spinning icon), but not its children nor the area taps hit. Results are filled in by the
// interface's layout, once a frame and before each tap is routed.
class RectTransform final : public ComponentBase<RectTransform> {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // Descendants are drawn and hit only inside this rectangle (scroll view ports).
    bool clipChildren = false;
    template <typename V>
    void Fields(V& v) {
        v.Action("stretch", [this] { Stretch(); });
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
        v("clipChildren", clipChildren);
    }

    // In layout units of the parent, before any scale: what the anchors and offsets give.
    const UiRect& LocalRect() const { return _localRect; }
    glm::vec2 Size() const { return _localRect.Size(); }
    // After the scales of this object and those above it, in canvas units.
    const UiRect& CanvasRect() const { return _canvasRect; }
    // In window pixels from the top-left corner.
    const UiRect& PixelRect() const { return _pixelRect; }
    // Canvas scale times every Transform scale above: window pixels per layout unit.
    glm::vec2 PixelsPerUnit() const { return _mapScale * _canvasScale; }
    glm::vec2 CanvasUnitsPerUnit() const { return _mapScale; }

    // A window pixel in this object's layout units (the coordinates of LocalRect).
    glm::vec2 PixelToLocal(glm::vec2 pixel) const;
    bool ContainsPixel(glm::vec2 pixel) const { return _pixelRect.Contains(pixel); }

    // Sets sizeDelta so that the rectangle gets this size under the current anchors (as of the
    // last layout).
    void SetSize(glm::vec2 size);
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Anchors the rectangle to fill its parent, with no offsets.
    void Stretch();

private:
    friend class UiSystem;
    // Computes this rectangle from the parent's; parentOffset/parentScale map layout units of the
    // parent frame to canvas units.
    void ApplyLayout(const UiRect& parentRect, glm::vec2 parentOffset, glm::vec2 parentScale, float canvasScale,
                     float screenHeight);
    // The root of a world canvas: sizeDelta about the pivot, which sits at pivotPoint (canvas
    // units) plus anchoredPosition; the object's X/Y scale acts about the pivot.
    void PlaceAt(glm::vec2 pivotPoint, float canvasScale, float screenHeight);

    UiRect _localRect, _canvasRect, _pixelRect;
    glm::vec2 _parentSize{0.0f};
    glm::vec2 _mapOffset{0.0f}, _mapScale{1.0f};
    float _canvasScale = 1.0f, _screenHeight = 0.0f;
};

}  // namespace Platform
