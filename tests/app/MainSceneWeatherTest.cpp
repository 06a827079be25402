// The main scene in rain, in a real window: past the title, the weather turns to rain and the
// drops are drawn over the world; the rainy frame is written into QS_SCREENSHOT_DIR as
// "main-rain.png" for a person to look at (docs/screenshots/main-rain.png was made this way).
// It runs only when that folder is given: under LeakSanitizer, once this scene's rain has been
// drawn with Mesa's software renderer, 240 bytes are reported unfreed at exit from allocations
// whose stacks show only the driver (a module unloaded by then); not tracked down further. What
// the weather does is tested headless in tests/game/core.
#include "app/GameApp.hpp"
#include "game/core/FXController.hpp"
#include "game/persistence/DataLoader.hpp"
#include "platform/input/InputQueue.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(MainSceneWeather, RainIsDrawnOverTheWorld) {
    const char* dir = std::getenv("QS_SCREENSHOT_DIR");
    if (!dir) GTEST_SKIP() << "writes a screenshot: set QS_SCREENSHOT_DIR";
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const fs::path data = fs::temp_directory_path() / ("quillstead-weather-test-" + std::to_string(::getpid()));
    fs::remove_all(data);
    App::Options options;
    options.scene = Platform::Testing::SourcePath("assets/scenes/main.json");
    options.dataDir = data.string();
    options.seed = 1;
    options.seedGiven = true;
    auto app = std::make_unique<App::GameApp>(options);
    ASSERT_TRUE(app->Start());
    ASSERT_TRUE(app->Windowed());
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) app->Frame(1.0 / 30.0);
    };
    frames(10);
    Platform::Engine& engine = app->GetEngine();
    Platform::GameObject* play = engine.Find("StartScreen/Play");
    ASSERT_NE(play, nullptr);
    const glm::vec2 at = play->GetComponent<Platform::RectTransform>()->PixelRect().Center();
    engine.Service<Platform::InputQueue>().PointerDown(at.x, at.y, 0, true);
    engine.Service<Platform::InputQueue>().PointerUp(at.x, at.y, 0, true);
    frames(20);
    ASSERT_FALSE(engine.Find("StartScreen")->ActiveInHierarchy());

    auto* fx = engine.FindObjectOfType<FXController>();
    ASSERT_NE(fx, nullptr);
    fx->SetRain(true);  // the scene's own turn comes after two minutes at the earliest
    frames(30 * 9);     // past both fades
    EXPECT_FLOAT_EQ(fx->mainLight->Intensity(), fx->rainIntensity);
    EXPECT_GT(fx->fxRain->ParticleCount(), 100);
    EXPECT_TRUE(Platform::SaveScreenshot((fs::path(dir) / "main-rain.png").string()));

    app->Finish();
    app.reset();
    Morlun::GameData::Loader::DataLoader::ResetForTests();
    fs::remove_all(data);
}

}  // namespace
