#pragma once

#include "platform/core/Event.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"

namespace Platform {

// A value between minValue and maxValue picked by pressing or dragging along the slider. The
// fill rectangle grows from the start to the value and the handle sits at the value (both by
// their anchors inside their parents); the pointer is measured against the handle's parent, else
// the fill's parent, else the slider itself.
class Slider final : public ComponentBase<Slider, Selectable> {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    template <typename V>
    void Fields(V& v) {
        Selectable::Fields(v);
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("value", value);
        v("wholeNumbers", wholeNumbers);
        v("direction", direction);
        v("fillRect", fillRect);
        v("handleRect", handleRect);
        v.Check(maxValue >= minValue, "maxValue must not be below minValue");
    }
    friend const auto& EnumNames(Direction) {
        static const EnumName<Direction> names[] = {{"leftToRight", Direction::LeftToRight},
                                                    {"rightToLeft", Direction::RightToLeft},
                                                    {"bottomToTop", Direction::BottomToTop},
                                                    {"topToBottom", Direction::TopToBottom}};
        return names;
    }
    Event<float> OnValueChanged;

    // Clamped to the range (and rounded for whole numbers); raises OnValueChanged on a change.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    bool WantsDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void Awake() override;
    void LateUpdate() override;

private:
    float Clamp(float v) const;
    void FollowPointer(glm::vec2 pixel);
    void UpdateVisuals();
};

}  // namespace Platform
