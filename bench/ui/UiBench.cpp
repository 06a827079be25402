// Interface costs per frame for a screen of 200 widgets: laying out every canvas, finding that
// nothing needs laying out, and writing the overlay draw list (sprites, sliced panels, text) once
// glyphs are in the atlas.
#include "bench/ui/BenchScreen.hpp"
#include "platform/render/DrawList2D.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Platform;
using BenchScreen::BuildScreen;

// Every rectangle computed again, as after a change.
void BM_Layout200Widgets(benchmark::State& state) {
    Engine engine;
    BuildScreen(engine);
    UiSystem& ui = engine.Service<UiSystem>();
    for (auto _ : state) {
        ui.InvalidateLayout();
        ui.Layout();
    }
}
BENCHMARK(BM_Layout200Widgets);

// A frame in which nothing of the interface changed: only what the last layout read is compared.
void BM_UnchangedLayout200Widgets(benchmark::State& state) {
    Engine engine;
    BuildScreen(engine);
    UiSystem& ui = engine.Service<UiSystem>();
    ui.Layout();
    for (auto _ : state) ui.Layout();
}
BENCHMARK(BM_UnchangedLayout200Widgets);

void BM_DrawList200Widgets(benchmark::State& state) {
    Engine engine;
    BuildScreen(engine);
    UiSystem& ui = engine.Service<UiSystem>();
    DrawList2D list;
    ui.Layout();
    ui.BuildDrawList(list, 1);  // fills the glyph cache
    for (auto _ : state) {
        ui.InvalidateLayout();
        ui.Layout();
        ui.BuildDrawList(list, 1);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
BENCHMARK(BM_DrawList200Widgets);

}  // namespace

BENCHMARK_MAIN();
