// The avoidance step: every one of 1,000 walking agents asks for its movement delta in one frame
// (target: at most 2 ms for the frame). The agents stand on a grid one and a half units apart,
// each heading for a point across the crowd, so every one has a full set of neighbours.
#include "platform/path/AvoidanceController.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace Platform;

void BM_AvoidanceFrame(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    std::vector<AvoidanceController*> agents;
    std::vector<glm::vec3> goals;
    for (int i = 0; i < count; ++i) {
        GameObject& object = engine.CreateObject("Agent");
        glm::vec3 p(1.5f * static_cast<float>(i % side), 0.0f, 1.5f * static_cast<float>(i / side));
        object.GetTransform().SetPosition(p);
        agents.push_back(&object.AddComponent<AvoidanceController>());
        goals.push_back(glm::vec3(1.5f * static_cast<float>(side), 0.0f, 1.5f * static_cast<float>(side)) - p);
    }
    const float dt = 1.0f / 30.0f;
    engine.Step(dt);
    std::vector<glm::vec3> deltas(agents.size());
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            AvoidanceController& agent = *agents[static_cast<size_t>(i)];
            agent.SetTarget(goals[static_cast<size_t>(i)], 2.0f, 3.0f);
            deltas[static_cast<size_t>(i)] = agent.CalculateMovementDelta(dt);
        }
        // Untimed: the agents move by their deltas and the next frame begins (the neighbour
        // index is rebuilt on its first query, inside the timed part).
        state.PauseTiming();
        for (size_t i = 0; i < agents.size(); ++i) {
            Transform& t = agents[i]->GetTransform();
            t.SetPosition(t.Position() + deltas[i]);
        }
        engine.Step(dt);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AvoidanceFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
