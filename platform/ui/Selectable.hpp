#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/PointerHandler.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Platform {

class CanvasGroup;

// Common part of the controls (button, toggle, slider): whether it can be used, and the tint it
// lays over its target graphic while pressed or disabled.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the object's own graphic when empty
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    template <typename V>
    void Fields(V& v) {
        v("interactable", interactable);
        v("targetGraphic", targetGraphic);
        v("normalColor", normalColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
    }

    // Its own flag and every canvas group above it allow use.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    bool WantsClick() const override { return true; }
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void LateUpdate() override;
    void OnDisable() override;

protected:
    void ApplyTint();

private:
    // The canvas groups on the way up and the object's own graphic, looked up again only when
    // the shape of the object's tree has changed (every frame's tint reads them).
    void FindAround() const;

    bool _pressed = false;
    mutable std::vector<CanvasGroup*> _groups;
    mutable Graphic* _ownGraphic = nullptr;
    mutable uint64_t _foundAt = 0;
};

}  // namespace Platform
