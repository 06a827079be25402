#pragma once

#include "platform/core/Event.hpp"

#include <cstdint>
#include <string>

struct GLFWwindow;

namespace Platform {

class Engine;

// A press, release or movement of the mouse or a finger, in framebuffer pixels from the
// top-left corner (the units of Screen and of the interface overlay).
struct PointerEvent {
    enum class Action { Down, Up, Move, Scroll };
    Action action = Action::Move;
    float x = 0.0f;
    float y = 0.0f;
    int button = 0;  // 0 the primary button or a finger
    bool touch = false;
    float scroll = 0.0f;  // Scroll: wheel steps, positive away from the user
};

struct WindowOptions {
    bool resizable = true;
    bool visible = true;
    // An OpenGL ES 3.0 context instead of desktop 3.3 core: runs the browser's shaders natively.
    bool gles = false;
};

// The game's window with its GL context, through GLFW. Created by the application (never in
// headless runs) before the renderer, destroyed after the engine. Once attached to an engine it
// keeps the Screen service at the framebuffer size, raises OnApplicationPause(true) when the
// window loses focus or is minimised and (false) when it is back, and requests quit when closed.
class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Portrait 540 × 960 window units by default. False (with a logged error saying why, e.g.
    // no display) when no window or context can be made.
    bool Open(const std::string& title, int width = 540, int height = 960, const WindowOptions& options = {});
    void Close();
    bool IsOpen() const { return _window != nullptr; }

    void Attach(Engine& engine);
    void PollEvents();
    bool ShouldClose() const;
    void SwapBuffers();
    // Counts SwapBuffers calls, so the renderer knows whether its last frame is still there.
    uint64_t SwapCount() const { return _swapCount; }

    int FramebufferWidth() const { return _framebufferWidth; }
    int FramebufferHeight() const { return _framebufferHeight; }
    int WindowWidth() const { return _windowWidth; }
    int WindowHeight() const { return _windowHeight; }
    // Framebuffer pixels per window unit (2 on many high-DPI screens).
    float PixelRatio() const;
    bool IsGles() const { return _gles; }
    GLFWwindow* Handle() const { return _window; }

    Event<const PointerEvent&> OnPointer;
    Event<int, int> OnResize;  // new framebuffer width and height

    // What the GLFW callbacks report; public so that tests can play them without a display.
    void HandleFocus(bool focused);
    void HandleIconify(bool iconified);
    void HandleClose();
    void HandleFramebufferSize(int width, int height);
    void HandleWindowSize(int width, int height);
    void HandleCursor(double windowX, double windowY);
    void HandleButton(int button, bool pressed);
    void HandleScroll(double steps);

private:
    void UpdatePause();
    void UpdateScreen();

    GLFWwindow* _window = nullptr;
    Engine* _engine = nullptr;
    bool _gles = false;
    bool _focused = true;
    bool _iconified = false;
    bool _paused = false;
    int _framebufferWidth = 540, _framebufferHeight = 960;
    int _windowWidth = 540, _windowHeight = 960;
    float _cursorX = 0.0f, _cursorY = 0.0f;
    uint64_t _swapCount = 0;
};

}  // namespace Platform
