#include "platform/render/Window.hpp"
#ifdef __EMSCRIPTEN__
#include "platform/render/WindowWeb.hpp"
#endif

#include "platform/render/FramePacer.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/GameObject.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

namespace Platform {
namespace {

using Testing::TestWorld;

struct PauseRecorder : ComponentBase<PauseRecorder> {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// The callbacks are played by hand: these run without a display.
TEST(Window, FocusAndMinimisingPauseOnceAndResumeOnceAndClosingQuits) {
    TestWorld world;
    Engine& engine = world.GetEngine();
    PauseRecorder& recorder = engine.CreateObject("Listener").AddComponent<PauseRecorder>();
    Window window;
    window.Attach(engine);

    window.HandleFocus(false);
    window.HandleIconify(true);  // already paused
    window.HandleFocus(true);    // still minimised
    window.HandleIconify(false);
    window.HandleIconify(false);
    EXPECT_EQ(recorder.calls, (std::vector<bool>{true, false}));

    EXPECT_FALSE(engine.QuitRequested());
    window.HandleClose();
    EXPECT_TRUE(engine.QuitRequested());
}

TEST(Window, PointerPositionsAndTheScreenAreInFramebufferPixels) {
    TestWorld world;
    Engine& engine = world.GetEngine();
    Window window;
    window.Attach(engine);
    // A high-DPI screen: the framebuffer has twice the window's units.
    window.HandleWindowSize(540, 960);
    window.HandleFramebufferSize(1080, 1920);
    const Screen& screen = engine.Service<Screen>();
    EXPECT_EQ(screen.width, 1080);
    EXPECT_EQ(screen.height, 1920);
#ifdef __EMSCRIPTEN__
    // The page's window is sized in buffer pixels: the density is the browser's own.
    EXPECT_FLOAT_EQ(screen.pixelRatio, WindowWeb::DevicePixelRatio());
#else
    EXPECT_FLOAT_EQ(screen.pixelRatio, 2.0f);
#endif

    std::vector<PointerEvent> events;
    window.OnPointer.Add([&](const PointerEvent& e) { events.push_back(e); });
    window.HandleCursor(100.5, 200.0);
    window.HandleButton(0, true);
    window.HandleButton(0, false);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].action, PointerEvent::Action::Move);
    EXPECT_EQ(events[1].action, PointerEvent::Action::Down);
    EXPECT_EQ(events[2].action, PointerEvent::Action::Up);
    for (const PointerEvent& e : events) {
        EXPECT_FLOAT_EQ(e.x, 201.0f);
        EXPECT_FLOAT_EQ(e.y, 400.0f);
    }

    // Minimised windows report zero; the screen keeps its last real size.
    window.HandleFramebufferSize(0, 0);
    EXPECT_EQ(screen.width, 1080);
}

#ifndef __EMSCRIPTEN__
// The browser paces frames itself (one per animation frame), so the pacer only waits natively.
TEST(FramePacer, NeverRunsFasterThanItsFrameRate) {
    FramePacer pacer(50);
    pacer.Wait();
    double total = 0;
    for (int i = 0; i < 5; ++i) total += pacer.Wait();
    // A frame that started late is caught up on the next one (by less than a period), so five
    // frames take at least four periods however loaded the machine is.
    EXPECT_GE(total, 4 * 0.02);
}
#endif

}  // namespace
}  // namespace Platform
