/*
 * Runs the whole game inside a gtest fixture, advancing it only when a test asks for frames. SetUp
 * picks a folder and usually calls Launch, which creates the app that the other helpers
 * dereference, so none of them may run before it. Taps go into the engine's input queue and take
 * effect in the frames stepped afterwards.
 */
#include "tests/support/WindowedGame.hpp"

#include "platform/input/InputQueue.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/support/TestWorld.hpp"

#include <unistd.h>

#include <cstdlib>

namespace App::Testing {

namespace fs = std::filesystem;

void WindowedGame::SetUp() {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    // The process id keeps test processes running at once out of each other's folders.
    data = fs::temp_directory_path() / ("quillstead-" + _name + "-test-" + std::to_string(::getpid()));
    fs::remove_all(data);
    if (!_launch) return;
    Launch();
    // A failed ASSERT in Launch returns only from Launch, so it must be checked here before
    // Started uses the app.
    if (HasFatalFailure()) return;
    Started();
}

void WindowedGame::TearDown() {
    if (app) app->Finish();
    app.reset();
    Platform::Testing::RunProcessResets();
    // Empty when SetUp skipped before choosing a folder; gtest still calls TearDown then.
    if (!data.empty()) fs::remove_all(data);
}

void WindowedGame::Launch(const std::string& scene) {
    App::Options options;
    options.scene = Platform::Testing::SourcePath(scene);
    options.dataDir = data.string();
    options.seed = 1;
    options.seedGiven = true;
    app = std::make_unique<App::GameApp>(options);
    ASSERT_TRUE(app->Start());
    ASSERT_TRUE(app->Windowed());
    Frames(10);
}

void WindowedGame::Frames(int n) {
    for (int i = 0; i < n; ++i) app->Frame(1.0 / 30.0);
}

void WindowedGame::TapAt(glm::vec2 at) {
    Platform::InputQueue& input = Engine().Service<Platform::InputQueue>();
    input.PointerDown(at.x, at.y, 0, true);
    input.PointerUp(at.x, at.y, 0, true);
    Frames(2);
}

void WindowedGame::Tap(const Platform::Component& control) {
    const auto* rect = control.GetGameObject().GetComponent<Platform::RectTransform>();
    ASSERT_NE(rect, nullptr) << control.GetGameObject().Name() << " is not an interface control";
    TapAt(rect->PixelRect().Center());
}

const Platform::UiRect& WindowedGame::Rect(const std::string& path) {
    // Static, because the function returns a reference that must outlive the call.
    static const Platform::UiRect none{};
    Platform::GameObject* object = Engine().Find(path);
    const auto* rect = object ? object->GetComponent<Platform::RectTransform>() : nullptr;
    EXPECT_NE(rect, nullptr) << path << " is not an interface object of the scene";
    return rect ? rect->PixelRect() : none;
}

void WindowedGame::Shoot(const std::string& state) {
    const char* dir = std::getenv("QS_SCREENSHOT_DIR");
    if (!dir) return;
    Frames(1);
    EXPECT_TRUE(Platform::SaveScreenshot((fs::path(dir) / (_name + "-" + state + ".png")).string()));
}

}  // namespace App::Testing
