// An hour of game time of the main scene, headless, as `make play` runs it where there is no
// display: the engine's own cost per frame is what decides how fast an unattended hour passes.
// The figure is simulated time over wall time ("speed", game seconds per real second), start-up
// (scene load, sound synthesis) included.
#include "app/GameApp.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/ui/GameTutorial.hpp"
#include "platform/core/Log.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "QuietStdout.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kGameSeconds = 3600.0;
constexpr double kFrameTime = 1.0 / 30.0;

// The tribe's work of the hour: every level in an order in which each one can be ordered when
// its turn comes (what it waits for is built by then), so the workers clear sites, fetch, carry
// and build from the first minute to the last; with seed 1 the last order is still under way
// when the hour ends.
const std::vector<std::string> kBuildOrder = {
    "Axe",           "Tower",      "WoodStorage", "Tower",      "Workbench",     "FoodHut",     "Pickaxe",
    "BackpackMaker", "Tower",      "RockStorage", "OreStorage", "Tower",         "Totem",       "Axe",
    "WoodStorage",   "FoodHut",    "FishingRod",  "Workbench",  "Well",          "Tower",       "BootsMaker",
    "Axe",           "Pickaxe",    "RockStorage", "OreStorage", "BackpackMaker", "WoodStorage", "FishingRod",
    "FoodHut",       "Tower",      "Totem",       "Pickaxe",    "RockStorage",   "Workbench",   "BackpackMaker",
    "OreStorage",    "FishingRod", "BootsMaker",  "Well",       "Tower",         "BootsMaker",  "Axe"};

// One run from a fresh data folder, so every run plays the same first hour.
void RunHour(const fs::path& dataDir, const std::vector<std::string>& build = {}, bool pastTutorial = true) {
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    Morlun::GameData::Loader::DataLoader::ResetForTests();
    App::Options options;
    options.headless = true;
    options.seconds = kGameSeconds;
    options.seed = 1;
    options.seedGiven = true;
    options.dataDir = dataDir.string();
    options.build = build;
    QuietStdout quiet;
    App::GameApp app(options);
    if (!app.Start()) return;
    // A player past the tutorial: the driver orders buildings but buys no upgrade, so a running
    // tutorial would wait at its upgrade goal all hour with its pointer pulsing, which lays the
    // interface out every frame (the figure with the tutorial running is in bench/README.md).
    if (pastTutorial) Platform::PrefsStore::Current().SetInt(Game::UI::GameTutorial::kProgressKey, 100);
    while (app.Running()) app.Frame(kFrameTime);
    app.Finish();
}

void BM_HeadlessHourOfMainScene(benchmark::State& state) {
    const fs::path dataDir = fs::temp_directory_path() / ("quillstead-bench-hour-" + std::to_string(::getpid()));
    // The game's log lines are not what is measured.
    Platform::Log::Sink previous = Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    for (auto _ : state) RunHour(dataDir);
    Platform::Log::SetSink(previous);
    fs::remove_all(dataDir);
    state.counters["speed"] =
        benchmark::Counter(kGameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessHourOfMainScene)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same hour with the tribe at work: every building of the order list in turn, through the
// --build driver (which prints its lines).
void BM_HeadlessHourBuilding(benchmark::State& state) {
    const fs::path dataDir = fs::temp_directory_path() / ("quillstead-bench-build-" + std::to_string(::getpid()));
    Platform::Log::Sink previous = Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    for (auto _ : state) RunHour(dataDir, kBuildOrder);
    Platform::Log::SetSink(previous);
    fs::remove_all(dataDir);
    state.counters["speed"] =
        benchmark::Counter(kGameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessHourBuilding)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same with a fresh player's tutorial running: it stops at its upgrade goal, which the
// driver never fulfils, and its pointer pulses for the rest of the hour.
void BM_HeadlessHourBuildingInTutorial(benchmark::State& state) {
    const fs::path dataDir = fs::temp_directory_path() / ("quillstead-bench-tutorial-" + std::to_string(::getpid()));
    Platform::Log::Sink previous = Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    for (auto _ : state) RunHour(dataDir, kBuildOrder, false);
    Platform::Log::SetSink(previous);
    fs::remove_all(dataDir);
    state.counters["speed"] =
        benchmark::Counter(kGameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessHourBuildingInTutorial)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
