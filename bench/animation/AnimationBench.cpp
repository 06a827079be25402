// One frame of 1,000 animated orcs: every state machine moved on and every model posed, with
// the clips' events reaching the visual modules. The orcs are the worker template of the game's
// scene data, spread over the states a busy tribe is in. Between measured frames every part's
// world placement is read, untimed, as drawing does, so each frame starts from a clean hierarchy.
#include "game/core/GameContent.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/game/AllComponents.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void CollectTransforms(Platform::Transform& transform, std::vector<Platform::Transform*>& out) {
    out.push_back(&transform);
    for (Platform::Transform* child : transform.Children()) CollectTransforms(*child, out);
}

void BM_AnimateOrcs(benchmark::State& state) {
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    InstallGameContent();
    RegisterAllComponents();
    Platform::Engine engine;
    Platform::LoadSceneFile(engine, std::string(QS_SOURCE_DIR) + "/assets/scenes/people.json");
    const Platform::GameObject& original = *engine.FindTemplate("Orc");
    const char* const triggers[] = {"idle", "move", "chop", "build", "fishing", "pickUpFruit", "sit", "giveDown"};
    std::vector<Platform::Animator*> animators;
    std::vector<Platform::Transform*> transforms;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Platform::GameObject& orc = engine.Instantiate(original);
        Platform::Animator* animator =
            orc.GetTransform().Find("Model")->GetGameObject().GetComponent<Platform::Animator>();
        animator->SetTrigger(triggers[i % 8]);
        // Spread the clocks so that strokes and fades do not all fall on the same frame.
        animator->Advance(0.013f * static_cast<float>(i % 77));
        animators.push_back(animator);
        CollectTransforms(orc.GetTransform(), transforms);
    }
    int frame = 0;
    float sink = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        for (Platform::Transform* transform : transforms) sink += transform->LocalToWorldMatrix()[3][1];
        state.ResumeTiming();
        // Now and then a worker changes what it does, as the instructions would ask.
        for (int i = frame % 50; i < count; i += 50)
            animators[static_cast<size_t>(i)]->SetTrigger(triggers[(i + frame) % 8]);
        for (Platform::Animator* animator : animators) animator->Advance(1.0f / 30.0f);
        ++frame;
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * count);
    Platform::Log::SetSink({});
}
BENCHMARK(BM_AnimateOrcs)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
