#pragma once

#include <glm/glm.hpp>

namespace Platform {

// Browsers report one tap twice: as a touch, then as an emulated mouse click at the same spot.
// This drops the mouse press that follows a touch within kWindowSeconds and kRadiusPixels (and
// the moves and release that belong to it), and mouse input while a finger is down, so the tap
// counts once. Real mouse clicks elsewhere, or later, pass.
class TouchMouseFilter {
public:
    static constexpr double kWindowSeconds = 0.5;
    static constexpr float kRadiusPixels = 40.0f;  // window units; times the pixel ratio

    // Each returns whether the event should be used. time in seconds, any steady origin.
    bool AcceptDown(glm::vec2 pixel, bool touch, double time, float pixelRatio = 1.0f);
    bool AcceptMove(bool touch) const;
    bool AcceptUp(glm::vec2 pixel, bool touch, double time);

private:
    int _touchesDown = 0;
    bool _haveTouch = false;
    glm::vec2 _lastTouch{0.0f};
    double _lastTouchTime = 0.0;
    bool _swallowingMouse = false;
};

}  // namespace Platform
