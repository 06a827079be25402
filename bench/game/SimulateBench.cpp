// An hour of play of the main scene by the simulate command's autoplay player, one strategy at a
// time, from a fresh temporary data folder with seed 1: what `quillstead simulate --hours 1` costs
// (start-up, the player's looks at the screens and the samples included). The figure is game
// time over wall time.
#include "app/sim/Simulate.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>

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
        options.seed = 1;
        options.strategies = {strategy};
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
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
