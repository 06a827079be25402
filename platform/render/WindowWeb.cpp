// The guard keeps a native build that globs this folder unaffected.
#ifdef __EMSCRIPTEN__

#include "platform/render/WindowWeb.hpp"

#include "platform/render/Window.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <GLFW/glfw3.h>

namespace Platform::WindowWeb {
namespace {

constexpr const char* CanvasSelector = "#canvas";
// The drawing buffer has at most this many pixels per CSS pixel: a phone of ratio 3 would draw
// 2.25 times the pixels of ratio 2 for a picture a player holding it can hardly tell apart, and
// a software renderer no longer keeps 30 frames a second at that size.
constexpr double MaxPixelRatio = 2.0;

double BufferPixelRatio() {
    const double ratio = emscripten_get_device_pixel_ratio();
    if (!(ratio > 0)) return 1.0;
    return ratio < MaxPixelRatio ? ratio : MaxPixelRatio;
}
// Browsers send their synthetic mouse events right after the touch ends; a real mouse click
// this soon after a touch is not something a player does.
constexpr double MouseAfterTouchMs = 800.0;

struct TouchState {
    Window* Target = nullptr;
    long Finger = -1;  // the touch that acts as the pointer; others are ignored
    double LastTouchMs = -1e9;
};

TouchState TheTouch;

// Set by a capture listener on the window, so it is on when GLFW's own touch listener on the
// canvas runs, and cleared by a bubbling listener once the event has been handled.
// clang-format off
EM_JS(void, InstallTouchDispatchFlag, (), {
    if (Module.qsTouchFlagInstalled) return;
    Module.qsTouchFlagInstalled = true;
    ["touchstart", "touchmove", "touchend", "touchcancel"].forEach(function(type) {
        window.addEventListener(type, function() { Module.qsInTouchEvent = true; }, true);
        window.addEventListener(type, function() { Module.qsInTouchEvent = false; }, false);
    });
});
// clang-format on

// clang-format off
EM_JS(int, InTouchEvent, (), { return Module.qsInTouchEvent ? 1 : 0; });
// clang-format on

// A page that is hidden (another tab, the phone locked) is the browser's minimised window.
// clang-format off
EM_JS(void, InstallVisibilityListener, (), {
    if (Module.qsVisibilityInstalled) return;
    Module.qsVisibilityInstalled = true;
    document.addEventListener("visibilitychange", function() {
        Module["_QsWindowWebVisibility"](document.hidden ? 1 : 0);
    });
});
// clang-format on

void Report(PointerEvent::Action action, const EmscriptenTouchPoint& point) {
    Window& window = *TheTouch.Target;
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(CanvasSelector, &cssWidth, &cssHeight);
    const float scaleX = cssWidth > 0 ? static_cast<float>(window.FramebufferWidth() / cssWidth) : 1.0f;
    const float scaleY = cssHeight > 0 ? static_cast<float>(window.FramebufferHeight() / cssHeight) : 1.0f;
    PointerEvent event;
    event.action = action;
    event.x = static_cast<float>(point.targetX) * scaleX;
    event.y = static_cast<float>(point.targetY) * scaleY;
    event.touch = true;
    window.OnPointer(event);
}

const EmscriptenTouchPoint* FindFinger(const EmscriptenTouchEvent& event, bool changedOnly) {
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& point = event.touches[i];
        if (point.identifier == TheTouch.Finger && (!changedOnly || point.isChanged)) return &point;
    }
    return nullptr;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
    TheTouch.LastTouchMs = emscripten_get_now();
    if (TheTouch.Target == nullptr) return EM_TRUE;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && TheTouch.Finger < 0) {
        for (int i = 0; i < event->numTouches; ++i) {
            if (!event->touches[i].isChanged) continue;
            TheTouch.Finger = event->touches[i].identifier;
            Report(PointerEvent::Action::Move, event->touches[i]);
            Report(PointerEvent::Action::Down, event->touches[i]);
            break;
        }
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        if (const EmscriptenTouchPoint* point = FindFinger(*event, true)) Report(PointerEvent::Action::Move, *point);
    } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        if (const EmscriptenTouchPoint* point = FindFinger(*event, true)) {
            Report(PointerEvent::Action::Up, *point);
            TheTouch.Finger = -1;
        }
    }
    // Handled: the browser sends no synthetic mouse events and does not scroll or zoom.
    return EM_TRUE;
}

}  // namespace

void Attach(Window& window) {
    TheTouch = TouchState{};
    TheTouch.Target = &window;
    InstallTouchDispatchFlag();
    InstallVisibilityListener();
    emscripten_set_touchstart_callback(CanvasSelector, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(CanvasSelector, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(CanvasSelector, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(CanvasSelector, nullptr, EM_TRUE, OnTouch);
}

void Detach() {
    emscripten_set_touchstart_callback(CanvasSelector, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(CanvasSelector, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(CanvasSelector, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(CanvasSelector, nullptr, EM_TRUE, nullptr);
    TheTouch = TouchState{};
}

bool AcceptMouseEvent() {
    if (InTouchEvent() || TheTouch.Finger >= 0) return false;
    return emscripten_get_now() - TheTouch.LastTouchMs >= MouseAfterTouchMs;
}

void FitCanvas(Window& window) {
    if (window.Handle() == nullptr) return;
    double cssWidth = 0;
    double cssHeight = 0;
    if (emscripten_get_element_css_size(CanvasSelector, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const double ratio = BufferPixelRatio();
    const int width = static_cast<int>(cssWidth * ratio + 0.5);
    const int height = static_cast<int>(cssHeight * ratio + 0.5);
    // Emscripten's GLFW reports the new size through the window's size callbacks.
    if (width > 0 && height > 0 && (width != window.FramebufferWidth() || height != window.FramebufferHeight()))
        glfwSetWindowSize(window.Handle(), width, height);
}

float DevicePixelRatio() {
    return static_cast<float>(BufferPixelRatio());
}

}  // namespace Platform::WindowWeb

extern "C" EMSCRIPTEN_KEEPALIVE void QsWindowWebVisibility(int hidden) {
    if (Platform::WindowWeb::TheTouch.Target != nullptr)
        Platform::WindowWeb::TheTouch.Target->HandleIconify(hidden != 0);
}

#endif  // __EMSCRIPTEN__
