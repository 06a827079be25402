// Frame-loop costs: resuming waiting routines, creating and destroying objects.
#include "platform/scene/Engine.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Platform;

struct Empty : ComponentBase<Empty> {};
struct Other : ComponentBase<Other> {
    int value = 0;
};
struct Third : ComponentBase<Third> {
    float value = 0;
};

Routine EveryFrame(int& counter) {
    for (;;) {
        co_await NextFrame{};
        ++counter;
    }
}

// One frame resumes every routine once; the figure per routine is time / 10,000.
void BM_ResumeWaitingRoutines(benchmark::State& state) {
    Engine engine;
    Empty& host = engine.CreateObject("host").AddComponent<Empty>();
    int counter = 0;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) host.StartCoroutine(EveryFrame(counter));
    for (auto _ : state) engine.Routines().ResumeFrame(), ++engine.Routines().Clock().frame;
    state.SetItemsProcessed(state.iterations() * count);
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000);

// Creation of objects with three components, and their destruction at the end of the frame.
void BM_CreateAndDestroyObjects(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            GameObject& object = engine.CreateObject("unit");
            object.AddComponent<Empty>();
            object.AddComponent<Other>();
            object.AddComponent<Third>();
            engine.Destroy(object);
        }
        engine.Step(1.0 / 30.0);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateAndDestroyObjects)->Arg(10000)->Unit(benchmark::kMillisecond);

// A frame of a scene of 10,000 objects with three components each (Update calls only).
void BM_FrameOfLargeScene(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 10000; ++i) {
        GameObject& object = engine.CreateObject("unit");
        object.AddComponent<Empty>();
        object.AddComponent<Other>();
        object.AddComponent<Third>();
    }
    for (auto _ : state) engine.Step(1.0 / 30.0);
}
BENCHMARK(BM_FrameOfLargeScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
