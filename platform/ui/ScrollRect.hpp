#pragma once

#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/ui/PointerHandler.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform {

class SceneNode;

// A vertical scroll view: dragging moves `content` up and down inside `viewport` (the object's
// own rectangle when empty), clamped so the content never leaves a gap at either end, and the
// view port clips what lies outside it. The normalised position is 1 at the top of the content
// and 0 at the bottom; content shorter than the view stays at the top and reads as 1.
class ScrollRect final : public ComponentBase<ScrollRect>, public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool vertical = true;
    Event<float> OnValueChanged;

    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);

    bool WantsDrag() const override { return vertical; }
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

    const char* TypeName() const override { return "ScrollRect"; }
    void Load(const SceneNode& node);

private:
    friend class UiSystem;
    RectTransform* View() const;
    // How far the content's top is above the view's top, and the largest allowed distance.
    bool Measure(float& offset, float& range) const;
    // Called by the layout: keeps the content in range; true if it moved.
    bool ClampContent();
    void NotifyIfMoved();

    float _lastNotified = -1.0f;
};

}  // namespace Platform
