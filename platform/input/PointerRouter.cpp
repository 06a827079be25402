/*
 * Gives each press an owner and sends the later moves and the release of that pointer id to the
 * same owner, wherever they happen. Process drains the input queue once per call and keeps a
 * record per held id in _pointers, which lasts across frames from press to release. A wheel turn
 * needs no record and is judged by what lies under it. World taps are decided at release, when
 * TapWorld casts a ray and looks for handlers from the hit object upward.
 */
#include "platform/input/PointerRouter.hpp"

#include "platform/input/InputQueue.hpp"
#include "platform/input/TapHandler.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/DebugGui.hpp"
#include "platform/ui/UiSystem.hpp"

namespace Platform {

PointerRouter::PointerRouter(Engine& engine) : _engine(engine) {
    // The callback captures this, so the destructor removes it by the stored id; left registered,
    // it would call into a destroyed router.
    _handler = _engine.AddPhaseHandler(FramePhase::Input, [this] { Process(); });
    _rayProvider = [](glm::vec2 pixel) -> std::optional<Ray> {
        Camera* camera = Camera::Main();
        if (!camera) return std::nullopt;
        return camera->ScreenPointToRay(pixel.x, pixel.y);
    };
}

PointerRouter::~PointerRouter() {
    _engine.RemovePhaseHandler(_handler);
}

// With a pixel ratio of 2 the limit is 24 framebuffer pixels; without a Screen service it is 12.
float PointerRouter::TapDistancePixels() const {
    Screen* screen = _engine.FindService<Screen>();
    return kTapDistance * (screen ? screen->pixelRatio : 1.0f);
}

void PointerRouter::Process() {
    InputQueue* queue = _engine.FindService<InputQueue>();
    if (!queue) return;
    UiSystem& ui = _engine.Service<UiSystem>();
    DebugGui* debug = _engine.FindService<DebugGui>();
    // Take returns the batch by value, so input fed by a handler during this loop waits for the
    // next call.
    for (const PointerInput& input : queue->Take()) {
        glm::vec2 p = input.position;
        int id = input.pointerId;
        switch (input.action) {
            case PointerInput::Action::Down: {
                Pointer pointer;
                pointer.press = p;
                if (debug && debug->PointerDown(id, p))
                    pointer.owner = Owner::DebugInterface;
                else if (ui.PointerDown(id, p))
                    pointer.owner = Owner::Interface;
                else
                    pointer.owner = Owner::World;
                // A second press with an id still held replaces its record: new owner, new press
                // point, drag flag cleared.
                _pointers[id] = pointer;
                break;
            }
            case PointerInput::Action::Move: {
                auto it = _pointers.find(id);
                if (it == _pointers.end()) break;  // hovering: nothing is pressed
                Pointer& pointer = it->second;
                // Dragging is never cleared while the pointer is held: at a ratio of 1, moving 20
                // pixels away and back is still a drag, while exactly 12 pixels is not.
                if (!pointer.dragging && glm::distance(p, pointer.press) > TapDistancePixels()) pointer.dragging = true;
                if (pointer.owner == Owner::DebugInterface && debug) debug->PointerMove(id, p);
                if (pointer.owner == Owner::Interface) ui.PointerMove(id, p, pointer.dragging);
                break;
            }
            case PointerInput::Action::Scroll:
                // Over the debug interface (a full-screen ad, say) or the world a wheel does nothing.
                if (!(debug && (debug->OwnsPointer(id) || debug->Covers(p)))) ui.Scroll(p, input.scroll);
                break;
            case PointerInput::Action::Up: {
                auto it = _pointers.find(id);
                if (it == _pointers.end()) break;
                // Copied because erase invalidates the iterator, and erased before the calls below
                // so that they run with the id already released.
                Pointer pointer = it->second;
                _pointers.erase(it);
                // Measured again because the release may be far from the press with no move
                // reported in between.
                if (!pointer.dragging && glm::distance(p, pointer.press) > TapDistancePixels()) pointer.dragging = true;
                if (pointer.owner == Owner::DebugInterface && debug) debug->PointerUp(id, p);
                if (pointer.owner == Owner::Interface) ui.PointerUp(id, p, pointer.dragging);
                if (pointer.owner == Owner::World && !pointer.dragging) TapWorld(pointer.press);
                break;
            }
        }
    }
}

void PointerRouter::TapWorld(glm::vec2 pixel) {
    if (!_rayProvider) return;
    std::optional<Ray> ray = _rayProvider(pixel);
    if (!ray) return;
    std::optional<RaycastHit> hit = Physics::Raycast(_engine, *ray);
    if (!hit || !hit->collider) return;
    // Held across the handlers, which may destroy the collider; the test before OnWorldTap then
    // keeps listeners from getting a hit with a dangling pointer.
    Ref<Collider> collider(hit->collider);
    for (Transform* t = &hit->collider->GetTransform(); t; t = t->Parent()) {
        std::vector<TapHandler*> handlers;
        for (TapHandler* handler : t->GetGameObject().GetComponents<TapHandler>())
            if (handler->IsActiveAndEnabled()) handlers.push_back(handler);
        // An object whose handlers are all disabled counts as having none, so the tap passes on to
        // its parent.
        if (handlers.empty()) continue;
        // A handler may destroy or disable the others; each is checked again before it runs.
        std::vector<Ref<TapHandler>> refs(handlers.begin(), handlers.end());
        for (const Ref<TapHandler>& handler : refs)
            if (handler && handler->IsActiveAndEnabled()) handler->HandleTap();
        // Objects further up get nothing, and t, which a handler may have destroyed, is not read
        // again.
        break;
    }
    if (collider) OnWorldTap.Invoke(*hit);
}

}  // namespace Platform
