#pragma once

#include "platform/input/TouchMouseFilter.hpp"
#include "platform/scene/Engine.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace Platform {

// One raw pointer change, in framebuffer pixels from the top-left corner.
struct PointerInput {
    enum class Action { Down, Move, Up, Scroll };
    Action action = Action::Move;
    glm::vec2 position{0.0f};
    int pointerId = 0;  // the mouse button, or a touch's own number
    bool touch = false;
    float scroll = 0.0f;  // Scroll: wheel steps, positive away from the user (up the page)
};

// Where pointer input enters the game. The window (or a test) feeds presses, moves and
// releases as they happen; the pointer router takes them at the start of the next frame (Input
// phase) and turns them into interface events and taps. A mouse press that only echoes a touch
// the browser already reported is dropped here.
class InputQueue final : public EngineService {
public:
    explicit InputQueue(Engine& engine);

    static InputQueue& Get() { return Engine::Current().Service<InputQueue>(); }

    void PointerDown(float x, float y, int pointerId = 0, bool touch = false);
    void PointerMove(float x, float y, int pointerId = 0, bool touch = false);
    void PointerUp(float x, float y, int pointerId = 0, bool touch = false);
    // A turn of the mouse wheel with the pointer at (x, y).
    void Scroll(float x, float y, float steps);

    // A press and release at one spot, as a quick tap: both land in the next frame.
    void Tap(float x, float y, int pointerId = 0) {
        PointerDown(x, y, pointerId);
        PointerUp(x, y, pointerId);
    }

    // Hands over everything fed since the last call, in order.
    std::vector<PointerInput> Take();

private:
    Engine& _engine;
    std::vector<PointerInput> _pending;
    TouchMouseFilter _filter;
};

}  // namespace Platform
