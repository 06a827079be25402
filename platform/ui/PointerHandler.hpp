#pragma once

#include <glm/glm.hpp>

namespace Platform {

// A pointer (a finger or the mouse) as the interface reports it, in window pixels.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};  // since the previous event of this pointer
};

// Mixed into interface components that react to pointers. A press goes to the nearest handler
// at or above the graphic under the pointer that wants clicks; once the pointer moves beyond the
// tap distance it goes to the nearest one that wants drags instead, and no click follows.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual bool WantsClick() const { return false; }
    virtual bool WantsDrag() const { return false; }

    virtual void OnPointerDown(const PointerEventData& event) { (void)event; }
    // Also when a press ends in a drag, so pressed looks are always undone.
    virtual void OnPointerUp(const PointerEventData& event) { (void)event; }
    virtual void OnPointerClick(const PointerEventData& event) { (void)event; }
    virtual void OnBeginDrag(const PointerEventData& event) { (void)event; }
    virtual void OnDrag(const PointerEventData& event) { (void)event; }
    virtual void OnEndDrag(const PointerEventData& event) { (void)event; }
};

}  // namespace Platform
