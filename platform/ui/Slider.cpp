/*
 * Turns pointer positions into a value, and the value into anchors for the fill and handle. A
 * press or drag passes through FollowPointer as a 0..1 fraction to SetNormalizedValue and on to
 * SetValue, which stores, redraws and then notifies. LateUpdate clamps and redraws once more
 * without raising OnValueChanged.
 */
#include "platform/ui/Slider.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {

float Slider::Clamp(float v) const {
    // std::clamp needs ordered limits, so they are sorted in case minValue is the larger.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float newValue) {
    float clamped = Clamp(newValue);
    // Compared after clamping, so dragging on past an end raises no further events.
    bool changed = clamped != value;
    value = clamped;
    UpdateVisuals();
    if (changed) OnValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float newValue) {
    value = Clamp(newValue);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero below.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + normalized * (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEventData& event) {
    // The base records the press and tints; it does not move the value.
    Selectable::OnPointerDown(event);
    if (IsInteractable()) FollowPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
    if (IsInteractable()) FollowPointer(event.position);
}

void Slider::FollowPointer(glm::vec2 pixel) {
    RectTransform* area = nullptr;
    for (RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
        // The handle is tried before the fill, and the first parent found with a rectangle wins.
        if (part && part->GetTransform().Parent() && !area)
            area = part->GetTransform().Parent()->GetGameObject().GetComponent<RectTransform>();
    }
    if (!area) area = GetGameObject().GetComponent<RectTransform>();
    if (!area) return;
    glm::vec2 local = area->PixelToLocal(pixel);
    const UiRect& r = area->LocalRect();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    float t = horizontal ? (r.width > 0 ? (local.x - r.x) / r.width : 0.0f)
                         : (r.height > 0 ? (local.y - r.y) / r.height : 0.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    // Reversed directions count from the far edge: a press a quarter of the way from the left
    // gives 0.75 for RightToLeft.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        // At t = 0.3 a reversed fill spans 0.7 to 1, a normal one 0 to 0.3.
        fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        float at = reversed ? 1.0f - t : t;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

void Slider::Awake() {
    value = Clamp(value);
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // A value written directly (not through SetValue) still shows, clamped.
    value = Clamp(value);
    UpdateVisuals();
}

}  // namespace Platform
