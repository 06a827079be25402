// One frame of 1,000 animated orcs: every state machine moved on and every model posed, with
// the clips' events reaching the visual modules. The orcs are the worker template of the game's
// scene data, spread over the states a busy tribe is in.
#include "game/core/RegisterGameComponents.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneFile.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_AnimateOrcs(benchmark::State& state) {
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    RegisterGameComponents();
    Platform::Engine engine;
    Platform::LoadSceneFile(engine, std::string(QS_SOURCE_DIR) + "/assets/scenes/people.json");
    const Platform::GameObject& original = *engine.FindTemplate("Orc");
    const char* const triggers[] = {"idle", "move", "chop", "build", "fishing", "pickUpFruit", "sit", "giveDown"};
    std::vector<Platform::Animator*> animators;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Platform::GameObject& orc = engine.Instantiate(original);
        Platform::Animator* animator =
            orc.GetTransform().Find("Model")->GetGameObject().GetComponent<Platform::Animator>();
        animator->SetTrigger(triggers[i % 8]);
        // Spread the clocks so that strokes and fades do not all fall on the same frame.
        animator->Advance(0.013f * static_cast<float>(i % 77));
        animators.push_back(animator);
    }
    int frame = 0;
    for (auto _ : state) {
        // Now and then a worker changes what it does, as the instructions would ask.
        for (int i = frame % 50; i < count; i += 50)
            animators[static_cast<size_t>(i)]->SetTrigger(triggers[(i + frame) % 8]);
        for (Platform::Animator* animator : animators) animator->Advance(1.0f / 30.0f);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * count);
    Platform::Log::SetSink({});
}
BENCHMARK(BM_AnimateOrcs)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
