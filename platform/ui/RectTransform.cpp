/*
 * Turns anchors, pivot, offsets and scale into rectangles in layout units, canvas units and window
 * pixels. ApplyLayout does the work and keeps the map and parent size that PixelToLocal and
 * SetSize later rely on, so those two answer for the last layout; PlaceAt reuses it for a
 * rectangle without a parent rectangle.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/scene/Transform.hpp"

namespace Platform {

void RectTransform::ApplyLayout(const UiRect& parentRect, glm::vec2 parentOffset, glm::vec2 parentScale,
                                float canvasScale, float screenHeight) {
    glm::vec2 parentMin = parentRect.Min();
    glm::vec2 parentSize = parentRect.Size();
    glm::vec2 anchorLow = parentMin + anchorMin * parentSize;
    glm::vec2 anchorHigh = parentMin + anchorMax * parentSize;
    glm::vec2 size = (anchorHigh - anchorLow) + sizeDelta;
    // Across a parent 200 wide starting at 0, anchors 0.25 and 0.75, sizeDelta 10, pivot 0.5 and
    // anchoredPosition 5 give a span of 50 to 150, size 110, pivot point 105 and min 50.
    glm::vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
    glm::vec2 min = pivotPoint - size * pivot;
    _parentSize = parentSize;
    _localRect = UiRect{min.x, min.y, size.x, size.y};

    // The own scale acts around the pivot: p → pivot + (p - pivot) * s, then the parent's map.
    glm::vec3 s3 = GetTransform().LocalScale();
    glm::vec2 s(s3.x, s3.y);
    _mapScale = parentScale * s;
    _mapOffset = parentOffset + parentScale * (pivotPoint - pivotPoint * s);

    glm::vec2 c0 = _mapOffset + _mapScale * min;
    glm::vec2 c1 = _mapOffset + _mapScale * (min + size);
    // A negative scale swaps the corners, so they are sorted to keep width and height positive.
    glm::vec2 lo = glm::min(c0, c1), hi = glm::max(c0, c1);
    _canvasRect = UiRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    _canvasScale = canvasScale;
    _screenHeight = screenHeight;
    // Window y grows downwards, so the upper canvas edge becomes the rectangle's y.
    _pixelRect = UiRect{lo.x * canvasScale, screenHeight - hi.y * canvasScale, (hi.x - lo.x) * canvasScale,
                        (hi.y - lo.y) * canvasScale};
}

void RectTransform::PlaceAt(glm::vec2 pivotPoint, float canvasScale, float screenHeight) {
    const UiRect around{pivotPoint.x, pivotPoint.y, 0.0f, 0.0f};
    // As a rectangle anchored at a point of a parent of no size.
    const glm::vec2 savedMin = anchorMin, savedMax = anchorMax;
    anchorMin = anchorMax = glm::vec2(0.0f);
    ApplyLayout(around, glm::vec2(0.0f), glm::vec2(1.0f), canvasScale, screenHeight);
    anchorMin = savedMin;
    anchorMax = savedMax;
}

glm::vec2 RectTransform::PixelToLocal(glm::vec2 pixel) const {
    glm::vec2 canvas(pixel.x / _canvasScale, (_screenHeight - pixel.y) / _canvasScale);
    // Keeps the sign of a mirrored axis but holds its size to at least 1e-6, so a scale of zero
    // doesn't divide by zero.
    glm::vec2 scale = glm::max(glm::abs(_mapScale), glm::vec2(1e-6f)) * glm::sign(_mapScale + glm::vec2(1e-12f));
    return (canvas - _mapOffset) / scale;
}

void RectTransform::SetSize(glm::vec2 size) {
    // With a parent 200 wide and anchors 0.25 and 0.75, size 110 gives sizeDelta 10. The computed
    // rectangles follow at the next layout.
    sizeDelta = size - (anchorMax - anchorMin) * _parentSize;
}

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

}  // namespace Platform
