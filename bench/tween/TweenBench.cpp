// Tween update costs: one frame's advance of many live tweens (the target: 10,000 in at most
// 1 ms), and the making of tweens. Each iteration is one frame; the figure per tween is the
// time divided by the count.
#include "platform/scene/Engine.hpp"
#include "platform/tween/Tween.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Platform;

constexpr double kFrame = 1.0 / 30.0;

// Value tweens of plain floats, endless yoyo so that they stay live.
void BM_UpdateFloatTweens(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    Tween::SetTweensCapacity(count, 10);
    std::vector<float> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        float* value = &values[static_cast<size_t>(i)];
        Tween::Float(0, 1, 0.5f + 0.001f * static_cast<float>(i % 500), [value](float v) {
            *value = v;
        }).SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& tweens = engine.Service<TweenManager>();
    for (auto _ : state) tweens.Update(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * count);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Local moves of scene objects (each write marks the transform's cached matrix stale).
void BM_UpdateTransformTweens(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    Tween::SetTweensCapacity(count, 10);
    for (int i = 0; i < count; ++i) {
        Transform& t = engine.CreateObject("unit").GetTransform();
        Tween::LocalMove(t, glm::vec3(1, 2, 3), 0.5f + 0.001f * static_cast<float>(i % 500))
            .SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& tweens = engine.Service<TweenManager>();
    for (auto _ : state) tweens.Update(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateTransformTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Sequences of a unit's flight: a local jump joined with a scale, then a callback; endless.
// Counted per nested tween (two per sequence).
void BM_UpdateSequences(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    Tween::SetTweensCapacity(count, count / 2);
    int landed = 0;
    for (int i = 0; i < count / 2; ++i) {
        Transform& t = engine.CreateObject("unit").GetTransform();
        const float duration = 0.4f + 0.001f * static_cast<float>(i % 200);
        Tween::Sequence()
            .Append(Tween::LocalJump(t, glm::vec3(0, 0, 0), 1, 1, duration))
            .Join(Tween::Scale(t, 0.5f, duration))
            .AppendCallback([&landed] { ++landed; })
            .SetLoops(-1);
    }
    TweenManager& tweens = engine.Service<TweenManager>();
    for (auto _ : state) tweens.Update(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * count);
    benchmark::DoNotOptimize(landed);
}
BENCHMARK(BM_UpdateSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Making 1,000 tweens in a frame and their landing and release in the next update.
void BM_MakeAndFinishTweens(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    Tween::SetTweensCapacity(count, 10);
    Transform& t = engine.CreateObject("unit").GetTransform();
    TweenManager& tweens = engine.Service<TweenManager>();
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) Tween::LocalMove(t, glm::vec3(1, 0, 0), 0).OnComplete([] {});
        tweens.Update(kFrame, kFrame);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MakeAndFinishTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
