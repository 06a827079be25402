#pragma once

#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/ui/PointerHandler.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform {

// A vertical scroll view: dragging moves `content` up and down inside `viewport` (the object's
// own rectangle when empty), clamped so the content never leaves a gap at either end, and the
// view port clips what lies outside it. The normalised position is 1 at the top of the content
// and 0 at the bottom; content shorter than the view stays at the top and reads as 1.
// OnValueChanged reports every change of it, whether from a drag, from code or from content
// that grew or shrank. With inertia a flick keeps the content gliding after the finger lifts,
// slowing by decelerationRate each second (real time) and stopping at either end.
class ScrollRect final : public ComponentBase<ScrollRect>, public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    template <typename V>
    void Fields(V& v) {
        v("content", content);
        v("viewport", viewport);
        v("vertical", vertical);
        v("inertia", inertia);
        v("decelerationRate", decelerationRate, Between(0, 1));
    }
    Event<float> OnValueChanged;

    // Layout units per second of the glide after a flick; 0 at rest or while dragged.
    float Velocity() const { return _dragging ? 0.0f : _velocity; }

    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    // A mouse wheel turn: each step away from the user moves the content down by kWheelStep
    // layout units, showing what lies above; clamped like a drag.
    static constexpr float kWheelStep = 120.0f;
    void ScrollBy(float steps);

    bool WantsDrag() const override { return vertical; }
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    RectTransform* View() const;
    // How far the content's top is above the view's top, and the largest allowed distance.
    bool Measure(float& offset, float& range) const;
    // Called by the layout: keeps the content in range; true if it moved.
    bool ClampContent();
    // Called after each layout: raises OnValueChanged when the position differs from the last.
    void NotifyIfMoved();

    float _lastNotified = 1.0f;
    bool _measured = false;
    bool _dragging = false;
    float _velocity = 0.0f;
    double _lastDragTime = 0.0;
};

}  // namespace Platform
