#pragma once

namespace Platform {

class Window;

// What the window does differently in the browser build, called from Window under
// __EMSCRIPTEN__. The page's canvas (#canvas) is the window.
namespace WindowWeb {

// After the window is open: touches are read from the page's touch events (GLFW reports them as
// mouse presses at the previous cursor position, and the browser follows each tap with a
// synthetic mouse click), and a hidden page counts as a minimised window.
void Attach(Window& window);
void Detach();

// False for a mouse press, release or movement that GLFW or the browser makes up for a touch,
// which the touch events have reported already: one tap is one tap, and a drag does not jump
// back to where the cursor last was.
bool AcceptMouseEvent();

// Keeps the drawing buffer at the canvas's displayed size times the device pixel ratio, up to
// 2, so the picture is sharp on a phone and a dense one still draws 30 frames a second; called
// before each frame.
void FitCanvas(Window& window);
// Drawing-buffer pixels per CSS pixel: the device pixel ratio up to 2 (1 when the browser does
// not say). The interface is sized by it, so it keeps its size in CSS pixels.
float DevicePixelRatio();

}  // namespace WindowWeb
}  // namespace Platform
