/*
 * Judges each mouse press against recent touches and keeps the verdict for its moves and release.
 */
#include "platform/input/TouchMouseFilter.hpp"

namespace Platform {

bool TouchMouseFilter::AcceptDown(glm::vec2 pixel, bool touch, double time, float pixelRatio) {
    if (touch) {
        ++_touchesDown;
        _haveTouch = true;
        _lastTouch = pixel;
        _lastTouchTime = time;
        return true;
    }
    float radius = kRadiusPixels * pixelRatio;
    // At a pixel ratio of 2 the radius is 80: with no finger down, a mouse press 50 pixels from a
    // touch 0.3 seconds ago is swallowed, one after 0.6 seconds passes.
    bool echo = _haveTouch && time - _lastTouchTime <= kWindowSeconds && glm::distance(pixel, _lastTouch) <= radius;
    _swallowingMouse = _touchesDown > 0 || echo;
    return !_swallowingMouse;
}

bool TouchMouseFilter::AcceptMove(bool touch) const {
    return touch || !_swallowingMouse;
}

bool TouchMouseFilter::AcceptUp(glm::vec2 pixel, bool touch, double time) {
    if (touch) {
        if (_touchesDown > 0) --_touchesDown;
        _haveTouch = true;
        _lastTouch = pixel;
        _lastTouchTime = time;
        return true;
    }
    bool accept = !_swallowingMouse;
    _swallowingMouse = false;
    return accept;
}

}  // namespace Platform
