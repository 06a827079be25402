/*
 * Buffers pointer changes between the moment they are fed and the frame that takes them. Presses,
 * moves and releases first pass a touch and mouse filter that keeps state across calls, so they
 * must be fed in the order they happened; wheel steps skip it. What it refuses never enters the
 * buffer.
 */
#include "platform/input/InputQueue.hpp"

#include "platform/input/PointerRouter.hpp"
#include "platform/render/Screen.hpp"

#include <utility>

namespace Platform {

InputQueue::InputQueue(Engine& engine) : _engine(engine) {
    // Whoever feeds input also needs it routed.
    _engine.Service<PointerRouter>();
}

void InputQueue::PointerDown(float x, float y, int pointerId, bool touch) {
    float ratio = _engine.Service<Screen>().pixelRatio;
    if (!_filter.AcceptDown({x, y}, touch, _engine.RealtimeSinceStartup(), ratio)) return;
    _pending.push_back(PointerInput{PointerInput::Action::Down, {x, y}, pointerId, touch});
}

void InputQueue::PointerMove(float x, float y, int pointerId, bool touch) {
    if (!_filter.AcceptMove(touch)) return;
    _pending.push_back(PointerInput{PointerInput::Action::Move, {x, y}, pointerId, touch});
}

void InputQueue::Scroll(float x, float y, float steps) {
    if (steps == 0.0f) return;
    PointerInput input{PointerInput::Action::Scroll, {x, y}, 0, false};
    input.scroll = steps;
    _pending.push_back(input);
}

void InputQueue::PointerUp(float x, float y, int pointerId, bool touch) {
    if (!_filter.AcceptUp({x, y}, touch, _engine.RealtimeSinceStartup())) return;
    _pending.push_back(PointerInput{PointerInput::Action::Up, {x, y}, pointerId, touch});
}

std::vector<PointerInput> InputQueue::Take() {
    std::vector<PointerInput> taken;
    // The swap empties the queue before the caller handles the batch, so input fed meanwhile waits
    // for the next Take.
    taken.swap(_pending);
    return taken;
}

}  // namespace Platform
