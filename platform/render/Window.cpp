#include "platform/render/Window.hpp"

#if defined(__EMSCRIPTEN__)
#include "platform/render/WindowWeb.hpp"
#endif

#include "platform/core/Log.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Engine.hpp"

#include <GLFW/glfw3.h>

namespace Platform {
namespace {

// GLFW delivers errors through a callback, so the text is kept here until Open can log it after
// the failed call returns.
std::string& LastGlfwError() {
    static std::string error;
    return error;
}

void OnGlfwError(int code, const char* description) {
    LastGlfwError() = std::string(description ? description : "unknown") + " (GLFW error " + std::to_string(code) + ")";
}

// Works only once Open has set the user pointer, which it does before registering the callbacks
// that come through here.
Window& From(GLFWwindow* handle) {
    return *static_cast<Window*>(glfwGetWindowUserPointer(handle));
}

}  // namespace

Window::~Window() {
    Close();
}

bool Window::Open(const std::string& title, int width, int height, const WindowOptions& options) {
    // A window that is already open is kept, and the new title, size and options are ignored.
    if (_window) return true;
    // GLFW accepts this callback before glfwInit, so a failing start also leaves its reason in
    // LastGlfwError.
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        Log::Error("Window: cannot start the window system: " + LastGlfwError());
        return false;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
#ifdef __EMSCRIPTEN__
    // Major version 3 is what makes the browser's GLFW ask for WebGL 2.
    _gles = true;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
#else
    _gles = options.gles;
    if (_gles) {
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    } else {
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    }
    // Sharp on high-DPI screens: the framebuffer gets the screen's real pixels.
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
#endif
    _window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!_window) {
        Log::Error("Window: cannot open a " + std::to_string(width) + " x " + std::to_string(height) +
                   " window: " + LastGlfwError());
        // Undoes glfwInit, because Close returns early when there is no window and would not do
        // it.
        glfwTerminate();
        return false;
    }
    // The swap interval applies to the current context, so the context has to be made current
    // first.
    glfwMakeContextCurrent(_window);
    // Frames are paced by the frame pacer, not by the display's refresh.
    glfwSwapInterval(0);
    // GLFW keeps this raw address, so the Window must stay where it is while open.
    glfwSetWindowUserPointer(_window, this);
    glfwSetWindowFocusCallback(_window, [](GLFWwindow* w, int focused) { From(w).HandleFocus(focused == GLFW_TRUE); });
    glfwSetWindowIconifyCallback(_window,
                                 [](GLFWwindow* w, int iconified) { From(w).HandleIconify(iconified == GLFW_TRUE); });
    glfwSetWindowCloseCallback(_window, [](GLFWwindow* w) { From(w).HandleClose(); });
    glfwSetFramebufferSizeCallback(_window,
                                   [](GLFWwindow* w, int fw, int fh) { From(w).HandleFramebufferSize(fw, fh); });
    glfwSetWindowSizeCallback(_window, [](GLFWwindow* w, int ww, int wh) { From(w).HandleWindowSize(ww, wh); });
    glfwSetCursorPosCallback(_window, [](GLFWwindow* w, double x, double y) {
#if defined(__EMSCRIPTEN__)
        // In the browser touches come from the page's touch events; the mouse events the
        // browser makes up for a touch would count the tap twice.
        if (!WindowWeb::AcceptMouseEvent()) return;
#endif
        From(w).HandleCursor(x, y);
    });
    glfwSetMouseButtonCallback(_window, [](GLFWwindow* w, int button, int action, int) {
#if defined(__EMSCRIPTEN__)
        if (!WindowWeb::AcceptMouseEvent()) return;
#endif
        if (action == GLFW_PRESS || action == GLFW_RELEASE) From(w).HandleButton(button, action == GLFW_PRESS);
    });
    glfwSetScrollCallback(_window, [](GLFWwindow* w, double, double y) { From(w).HandleScroll(y); });
    // The size callbacks report later changes, so the starting sizes are read directly; on a
    // high-DPI screen the framebuffer can be larger than the size asked for.
    glfwGetFramebufferSize(_window, &_framebufferWidth, &_framebufferHeight);
    glfwGetWindowSize(_window, &_windowWidth, &_windowHeight);
    UpdateScreen();
#if defined(__EMSCRIPTEN__)
    WindowWeb::Attach(*this);
#endif
    return true;
}

// Does nothing when no window is open, so the destructor can follow an explicit Close.
// glfwTerminate shuts down GLFW for the whole process, not just for this window.
void Window::Close() {
    if (!_window) return;
#if defined(__EMSCRIPTEN__)
    // Must come before the window is destroyed, since the touch listeners hold a pointer to this
    // object.
    WindowWeb::Detach();
#endif
    glfwDestroyWindow(_window);
    _window = nullptr;
    glfwTerminate();
}

void Window::Attach(Engine& engine) {
    _engine = &engine;
    // The sizes read by Open could not reach a Screen without an engine, so they are passed on
    // now.
    UpdateScreen();
}

void Window::PollEvents() {
    if (_window) glfwPollEvents();
#if defined(__EMSCRIPTEN__)
    if (_window) WindowWeb::FitCanvas(*this);
#endif
}

bool Window::ShouldClose() const {
    // Having no window counts as closing, so a loop that waits on this ends.
    return !_window || glfwWindowShouldClose(_window);
}

void Window::SwapBuffers() {
    if (!_window) return;
    glfwSwapBuffers(_window);
    ++_swapCount;
}

float Window::PixelRatio() const {
    // A 1080 pixel framebuffer on a 540 unit window gives 2; a width of zero gives 1 instead of a
    // division by zero.
    return _windowWidth > 0 ? static_cast<float>(_framebufferWidth) / static_cast<float>(_windowWidth) : 1.0f;
}

void Window::HandleFocus(bool focused) {
    _focused = focused;
    UpdatePause();
}

void Window::HandleIconify(bool iconified) {
    _iconified = iconified;
    UpdatePause();
}

void Window::UpdatePause() {
    // Focus and minimising both pause; only a change of the combined state is told, so a window
    // minimised while unfocused pauses once and resumes once.
    const bool paused = !_focused || _iconified;
    if (paused == _paused) return;
    // Stored even without an engine, and before the engine is told, so the next report is compared
    // with the new state.
    _paused = paused;
    if (_engine) _engine->SendApplicationPause(paused);
}

void Window::HandleClose() {
    // Only asks the engine to quit; the window itself stays until Close.
    if (_engine) _engine->RequestQuit();
}

void Window::HandleFramebufferSize(int width, int height) {
    _framebufferWidth = width;
    _framebufferHeight = height;
    // Runs before OnResize so that its listeners already find the new size in Screen.
    UpdateScreen();
    // A minimised window reports a size of zero; the last real size stays in the Screen.
    if (width > 0 && height > 0) OnResize(width, height);
}

void Window::HandleWindowSize(int width, int height) {
    _windowWidth = width;
    _windowHeight = height;
    UpdateScreen();
}

void Window::HandleCursor(double windowX, double windowY) {
    // The horizontal ratio serves both axes: with a ratio of 2, window position (100, 50) becomes
    // (200, 100).
    const float ratio = PixelRatio();
    _cursorX = static_cast<float>(windowX) * ratio;
    _cursorY = static_cast<float>(windowY) * ratio;
    PointerEvent event;
    event.action = PointerEvent::Action::Move;
    event.x = _cursorX;
    event.y = _cursorY;
    OnPointer(event);
}

void Window::HandleButton(int button, bool pressed) {
    // Without a window the position from the last HandleCursor call is used.
    if (_window) {
        // A press may come before any movement was reported.
        double x = 0, y = 0;
        glfwGetCursorPos(_window, &x, &y);
        _cursorX = static_cast<float>(x) * PixelRatio();
        _cursorY = static_cast<float>(y) * PixelRatio();
    }
    PointerEvent event;
    event.action = pressed ? PointerEvent::Action::Down : PointerEvent::Action::Up;
    event.x = _cursorX;
    event.y = _cursorY;
    event.button = button;
    OnPointer(event);
}

void Window::HandleScroll(double steps) {
    PointerEvent event;
    event.action = PointerEvent::Action::Scroll;
    // The scroll report has no position of its own, so the last known cursor position is sent.
    event.x = _cursorX;
    event.y = _cursorY;
    event.scroll = static_cast<float>(steps);
    OnPointer(event);
}

void Window::UpdateScreen() {
    if (!_engine || _framebufferWidth <= 0 || _framebufferHeight <= 0) return;
    Screen& screen = _engine->Service<Screen>();
    screen.width = _framebufferWidth;
    screen.height = _framebufferHeight;
#ifdef __EMSCRIPTEN__
    // The page's window is sized in drawing-buffer pixels already, so the density is the
    // browser's own device pixel ratio, not the buffer over the window.
    screen.pixelRatio = WindowWeb::DevicePixelRatio();
#else
    screen.pixelRatio = PixelRatio();
#endif
}

}  // namespace Platform
