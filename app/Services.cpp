/*
 * Connects the engine to the window, input, sound and rendering. A windowed run calls
 * CreateGameWindow first and hands the result to InstallPlatformServices; a headless run passes
 * null there and to the frame functions. In each frame FrameBegin collects window events, which
 * the pointer handler forwards to the input queue, and FrameEnd shows the finished picture.
 */
#include "app/Services.hpp"

#include "app/DemoController.hpp"
#include "game/core/GameContent.hpp"
#include "game/core/RegisterGameComponents.hpp"
#include "platform/animation/AnimationComponents.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/InputQueue.hpp"
#include "platform/input/PointerRouter.hpp"
#include "platform/input/TapHandler.hpp"
#include "platform/path/GridObstacle.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Window.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiSystem.hpp"

namespace App {

namespace {

// Each library names its own components; the program is where they all meet.
void RegisterComponentTypes() {
    InstallGameContent();
    Platform::Render::RegisterComponents();
    Platform::Audio::RegisterComponents();
    Platform::Ui::RegisterComponents();
    Platform::Physics::RegisterComponents();
    Platform::Input::RegisterComponents();
    Platform::Path::RegisterComponents();
    Platform::Animation::RegisterComponents();
    RegisterGameComponents();
    App::RegisterComponents();
}

}  // namespace

std::unique_ptr<Platform::Window> CreateGameWindow(Platform::Engine& engine) {
    auto window = std::make_unique<Platform::Window>();
    // Null here means that the window failed to open. Callers must tell this apart from the null
    // that stands for a headless run.
    if (!window->Open("Quillstead", 540, 960)) return nullptr;
    window->Attach(engine);
    Platform::Window* raw = window.get();
    // Pointer events become taps through the input queue; the first press also lets the sound
    // start (browsers hold it back until the player touches the page).
    raw->OnPointer.Add([&engine](const Platform::PointerEvent& e) {
        // Looked up for each event instead of being captured, since the window is created before
        // the services are installed. The handler holds the engine by reference, so the engine
        // must outlive the window's events.
        auto& queue = engine.Service<Platform::InputQueue>();
        switch (e.action) {
            case Platform::PointerEvent::Action::Down:
                queue.PointerDown(e.x, e.y, e.button, e.touch);
                // Runs on each press, not just the first. The audio service may be absent, in
                // which case the press is still queued.
                if (auto* audio = engine.FindService<Platform::AudioService>()) audio->Resume();
                break;
            case Platform::PointerEvent::Action::Move:
                queue.PointerMove(e.x, e.y, e.button, e.touch);
                break;
            case Platform::PointerEvent::Action::Up:
                queue.PointerUp(e.x, e.y, e.button, e.touch);
                break;
            case Platform::PointerEvent::Action::Scroll:
                queue.Scroll(e.x, e.y, e.scroll);
                break;
        }
    });
    return window;
}

void InstallPlatformServices(Platform::Engine& engine, Platform::Window* window) {
    // Component types are registered before any service is set up.
    RegisterComponentTypes();
    Platform::PrefsStore::Install(engine, engine.DataPath());
    Platform::InstallRenderer(engine, window);
    // These three calls are made for their effect alone; the returned services are not used here.
    engine.Service<Platform::UiSystem>();
    engine.Service<Platform::InputQueue>();
    engine.Service<Platform::PointerRouter>();
    // Sound follows the window: without one, the output is Silent and no audio device is asked
    // for.
    engine.SetService(std::make_unique<Platform::AudioService>(
        engine, window ? Platform::AudioOutput::Device : Platform::AudioOutput::Silent));
}

void FrameBegin(Platform::Engine& engine, Platform::Window* window) {
    (void)engine;
    // Events are polled at the start so that the frame works with the latest input. Closing the
    // window becomes a quit request to the engine; the window itself is not closed here.
    if (window) {
        window->PollEvents();
        if (window->ShouldClose()) engine.RequestQuit();
    }
}

void FrameEnd(Platform::Engine& engine, Platform::Window* window) {
    (void)engine;
    if (window) window->SwapBuffers();
}

bool SaveFrame(Platform::Engine& engine, const std::string& pngPath) {
    (void)engine;
    return Platform::SaveScreenshot(pngPath);
}

}  // namespace App
