// An hour of play of the main scene by the simulate command's autoplay player, one strategy at a
// time, from a fresh temporary data folder with seed 1: what `quillstead simulate --hours 1` costs
// (start-up, the player's looks at the screens and the samples included). The figure is game
// time over wall time; the visitor's hour is four visits a quarter of an hour apart, its times
// away played by the game's fast-forward.
#include "app/GameApp.hpp"
#include "app/sim/Simulate.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/ui/AwayProgress.hpp"
#include "game/ui/SettingController.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Clock.hpp"
#include "platform/ui/PointerHandler.hpp"
#include "QuietStdout.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

constexpr double kHours = 1.0;

void BM_SimulateHour(benchmark::State& state) {
    const auto strategy = static_cast<App::Sim::Strategy>(state.range(0));
    state.SetLabel(App::Sim::StrategyName(strategy));
    std::FILE* scratch = std::tmpfile();
    int levels = 0;
    for (auto _ : state) {
        App::Sim::SimulateOptions options;
        options.hours = kHours;
        options.seeds = {1};
        options.strategies = {strategy};
        // The visitor opens the game every quarter of an hour: four visits and three times away.
        options.visitHours = 0.25;
        App::Sim::Report report;
        App::Sim::RunSimulation(options, report, scratch, {scratch, false});
        levels = 0;
        if (!report.runs.empty())
            for (const App::Sim::PlayEvent& event : report.runs.front().events) levels += event.what == "build";
    }
    std::fclose(scratch);
    state.counters["speed"] =
        benchmark::Counter(kHours * 3600.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["levels"] = levels;
}
BENCHMARK(BM_SimulateHour)
    ->Arg(static_cast<int>(App::Sim::Strategy::Tutorial))
    ->Arg(static_cast<int>(App::Sim::Strategy::TowerFirst))
    ->Arg(static_cast<int>(App::Sim::Strategy::UpgradesFirst))
    ->Arg(static_cast<int>(App::Sim::Strategy::Random))
    ->Arg(static_cast<int>(App::Sim::Strategy::Booster))
    ->Arg(static_cast<int>(App::Sim::Strategy::Visitor))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Progress while away: a start after 8 hours closed (the cap) with the setting on, from the moment
// the game starts until the time away is played; the game being continued is a fresh one with
// the setting switched on in its settings panel.
void BM_AwayEightHours(benchmark::State& state) {
    namespace fs = std::filesystem;
    using Morlun::GameData::Loader::DataLoader;
    const fs::path base = fs::temp_directory_path() / ("quillstead-bench-away-" + std::to_string(::getpid()));
    const fs::path run = base.string() + "-run";
    Platform::Log::Sink previous = Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    auto options = [](const fs::path& folder) {
        App::Options o;
        o.headless = true;
        o.seed = 1;
        o.seedGiven = true;
        o.dataDir = folder.string();
        return o;
    };
    fs::remove_all(base);
    Platform::Clock::TimePoint lastSeen;
    {
        DataLoader::ResetForTests();
        App::Options first = options(base);
        first.seconds = 10;
        QuietStdout quiet;
        App::GameApp app(first);
        if (!app.Start()) state.SkipWithError("the first game did not start");
        bool tapped = false;
        while (app.Running()) {
            app.Frame(1.0 / 30.0);
            auto* settings = app.GetEngine().FindObjectOfType<Game::UI::Control::Setting::SettingController>(true);
            if (!tapped && settings && settings->awayProgressCheckBox && app.GetEngine().Time() > 5) {
                settings->awayProgressCheckBox->OnPointerClick(Platform::PointerEventData{});
                tapped = true;
            }
        }
        lastSeen = app.GetEngine().GetClock().UtcNow();
        app.Finish();
    }
    double played = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(run);
        fs::copy(base, run, fs::copy_options::recursive);
        DataLoader::ResetForTests();
        state.ResumeTiming();
        QuietStdout quiet;
        App::GameApp app(options(run));
        if (!app.Start()) {
            state.SkipWithError("the second game did not start");
            break;
        }
        dynamic_cast<Platform::ManualClock&>(app.GetEngine().GetClock()).Set(lastSeen + std::chrono::hours(8));
        Game::UI::AwayProgress* away = app.GetEngine().FindObjectOfType<Game::UI::AwayProgress>();
        while (away && (away->TotalSeconds() == 0 || away->PendingSeconds() > 0) && app.GetEngine().Time() < 9 * 3600)
            app.Frame(1.0 / 30.0);
        played = away ? away->TotalSeconds() : 0;
        app.Finish();
    }
    Platform::Log::SetSink(previous);
    fs::remove_all(base);
    fs::remove_all(run);
    state.counters["away"] = played;
    state.counters["speed"] =
        benchmark::Counter(played * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AwayEightHours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
