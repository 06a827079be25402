// The whole frame of the main scene in a 540 x 960 window with every screen open at once: the
// building list, the upgrades list, the settings panel, the stored-resources panel and the debug
// overlay over the world, with a construction under way so that its table floats in the view,
// and a reward pile with its counter. The real game: the scene as the player gets it, its
// tribe at work, its interface and world text. Needs a display; under xvfb-run it measures
// Mesa's software renderer. LP_NUM_THREADS=2 and `taskset -c 2,3` give the two-core figure.
// QS_BENCH_SCREENSHOT=FILE.png saves the last measured frame.
#include "app/GameApp.hpp"
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/resources/ResourceContainer.hpp"
#include "game/ui/BuildingListScreenUI.hpp"
#include "game/ui/GlobalCanvasController.hpp"
#include "game/ui/SettingController.hpp"
#include "game/ui/ShopComponent.hpp"
#include "game/ui/UpgradesListScreenUI.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/GlApi.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Game::UI::GlobalCanvasController;

void BM_AllScreensFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    // The game's log lines are not what is measured.
    struct QuietLog {
        Platform::Log::Sink previous = Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
        ~QuietLog() { Platform::Log::SetSink(previous); }
    } quiet;
    const fs::path data = fs::temp_directory_path() / ("quillstead-screens-bench-" + std::to_string(::getpid()));
    fs::remove_all(data);
    Morlun::GameData::Loader::DataLoader::ResetForTests();
    App::Options options;
    options.scene = QS_SOURCE_DIR "/assets/scenes/main.json";
    options.dataDir = data.string();
    options.seed = 1;
    options.seedGiven = true;
    auto app = std::make_unique<App::GameApp>(options);
    if (!app->Start() || !app->Windowed()) {
        state.SkipWithError("the game did not start in a window");
        return;
    }
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) app->Frame(1.0 / 30.0);
    };
    frames(10);
    Platform::Engine& engine = app->GetEngine();
    auto* canvas = engine.FindObjectOfType<GlobalCanvasController>();
    if (!canvas || !canvas->Initialized()) {
        state.SkipWithError("the main canvas did not start");
        return;
    }
    if (Platform::GameObject* play = engine.Find("StartScreen/Play"))
        if (auto* button = play->GetComponent<Platform::Button>()) button->OnClick.Invoke();
    frames(20);
    // The first building the list offers is ordered, so its table is over the site and the
    // tribe works; then every screen opens over it.
    auto* list = canvas->buildingListScreenUI.Get();
    for (const auto& entry : list->ShopComponents())
        if (entry && entry->ConditionAwailable() && !entry->IsBlocked()) {
            entry->Handler()->SelectToBuilding();
            break;
        }
    if (Platform::GameObject* pileTemplate = engine.FindTemplate("ResourceContainer")) {
        auto& pile = *Platform::Instantiate(*pileTemplate).GetComponent<ResourceContainer>();
        pile.GetTransform().SetPosition({1.0f, 0.0f, -1.0f});
        pile.Init(nullptr, {ResourceCapacity(ResourceType::Wood, 20), ResourceCapacity(ResourceType::Rock, 12)});
        pile.StartInfo();
    }
    frames(30);
    list->ShowShopList();
    canvas->upgradesListScreenUI->ShowShopList();
    canvas->settingController->Show();
    frames(30);
    for (auto _ : state) {
        app->Frame(1.0 / 30.0);
        // Waits for the software rasteriser, so the figure is the whole frame.
        glFinish();
    }
    const Platform::RenderStats stats = Platform::IRenderer::Get().LastFrameStats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["instances"] = stats.meshInstances;
    state.counters["drawCalls"] = stats.drawCalls;
    if (const char* shot = std::getenv("QS_BENCH_SCREENSHOT")) Platform::SaveScreenshot(shot);
    app->Finish();
    app.reset();
    Morlun::GameData::Loader::DataLoader::ResetForTests();
    fs::remove_all(data);
}
BENCHMARK(BM_AllScreensFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
