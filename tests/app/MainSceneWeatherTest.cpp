// The main scene in rain, in a real window: past the title, the weather turns to rain and the
// drops are drawn over the world; the rainy frame is written into QS_SCREENSHOT_DIR as
// "main-rain.png" for a person to look at (docs/screenshots/main-rain.png was made this way).
// It runs only when that folder is given: under LeakSanitizer, once this scene's rain has been
// drawn with Mesa's software renderer, 240 bytes are reported unfreed at exit from allocations
// whose stacks show only the driver (a module unloaded by then); not tracked down further. What
// the weather does is tested headless in tests/game/core.
#include "game/core/FXController.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "tests/support/WindowedGame.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class MainSceneWeather : public App::Testing::WindowedGame {
protected:
    MainSceneWeather() : WindowedGame("weather", false) {}
};

TEST_F(MainSceneWeather, RainIsDrawnOverTheWorld) {
    const char* dir = std::getenv("QS_SCREENSHOT_DIR");
    if (!dir) GTEST_SKIP() << "writes a screenshot: set QS_SCREENSHOT_DIR";
    ASSERT_NO_FATAL_FAILURE(Launch());
    Platform::Engine& engine = Engine();
    TapAt(Rect("StartScreen/Play").Center());
    Frames(18);
    ASSERT_FALSE(engine.Find("StartScreen")->ActiveInHierarchy());

    auto* fx = engine.FindObjectOfType<FXController>();
    ASSERT_NE(fx, nullptr);
    fx->SetRain(true);  // the scene's own turn comes after two minutes at the earliest
    Frames(30 * 9);     // past both fades
    EXPECT_FLOAT_EQ(fx->mainLight->Intensity(), fx->rainIntensity);
    EXPECT_GT(fx->fxRain->ParticleCount(), 100);
    EXPECT_TRUE(Platform::SaveScreenshot((fs::path(dir) / "main-rain.png").string()));
}

}  // namespace
