// Frame time of a busy world: 500 models of a few parts each, 2,000 particles and a screen of
// 200 interface widgets at 540 × 960.
// Needs a display; under xvfb-run it measures Mesa's software renderer. Set LP_NUM_THREADS=2
// to see the figure of a two-core machine.
// QS_BENCH_SCREENSHOT=FILE.png saves the last measured frame.
#include "bench/ui/BenchScreen.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/GlApi.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Window.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/UiSystem.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace Platform;

// The mesh name also serves as the object's name. Position and scale are local to the parent, so a
// part follows the turn and place of its model.
void AddPart(Engine& engine, Transform& parent, const char* mesh, glm::vec3 position, glm::vec3 scale, glm::vec4 color,
             bool shadow) {
    GameObject& part = engine.CreateObject(mesh, &parent);
    part.GetTransform().SetLocalPosition(position);
    part.GetTransform().SetLocalScale(scale);
    MeshRenderer& renderer = part.AddComponent<MeshRenderer>(mesh);
    renderer.SetColor(color);
    renderer.contactShadow = shadow;
}

// A field of 500 models (trees, rocks, bushes and two-part huts) seen from above, as in the game.
void BuildWorld(Engine& engine, int models, int particles) {
    // BuildScreen calls this again on the same run when the interface is switched on, so it has to
    // bear a second call.
    InstallGameContent();
    GameObject& eye = engine.CreateObject("Camera");
    eye.GetTransform().SetPosition({0, 22, -26});
    eye.GetTransform().LookAt(glm::vec3(0, 0, 4));
    Camera& camera = eye.AddComponent<Camera>();
    camera.skyGradient = true;
    GameObject& sun = engine.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>().SetIntensity(1.0f);

    GameObject& ground = engine.CreateObject("Ground");
    ground.GetTransform().SetLocalScale({8, 1, 8});
    ground.AddComponent<MeshRenderer>("Plane").SetColor({0.45f, 0.62f, 0.32f, 1});

    // The number of columns is fixed, so more models add rows further back and not width. 500
    // models fill 22 rows, the last one partly, with x from -18 to 17.2 and z from -14 to 19.6.
    const int side = 23;
    for (int i = 0; i < models; ++i) {
        GameObject& model = engine.CreateObject("Model");
        const float x = static_cast<float>(i % side) * 1.6f - 18.0f;
        const float z = static_cast<float>(i / side) * 1.6f - 14.0f;
        model.GetTransform().SetPosition({x, 0, z});
        // A cheap, repeatable spread of headings: 37 shares no factor with 360, so no heading
        // comes twice within 360 models.
        model.GetTransform().SetEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
        // The four kinds take turns, 125 of each in 500 models. Huts have two parts, so this makes
        // 625 mesh renderers, besides the ground.
        switch (i % 4) {
            case 0:
                AddPart(engine, model.GetTransform(), "Tree", {0, 0, 0}, glm::vec3(1), glm::vec4(1), true);
                break;
            case 1:
                AddPart(engine, model.GetTransform(), "Rock", {0, 0, 0}, glm::vec3(0.8f), glm::vec4(1), true);
                break;
            case 2:
                AddPart(engine, model.GetTransform(), "Bush", {0, 0, 0}, glm::vec3(1), glm::vec4(1), false);
                break;
            default:
                // 0.35 is half the box's height of 0.7, and 0.95 is that height plus half the
                // cone's 0.5. The roof thus rests on the walls if both meshes are one unit high
                // and centred. Only the box asks for a contact shadow.
                AddPart(engine, model.GetTransform(), "Box", {0, 0.35f, 0}, glm::vec3(0.8f, 0.7f, 0.8f),
                        {0.7f, 0.55f, 0.35f, 1}, true);
                AddPart(engine, model.GetTransform(), "Cone", {0, 0.95f, 0}, glm::vec3(1.1f, 0.5f, 1.1f),
                        {0.6f, 0.2f, 0.15f, 1}, false);
                break;
        }
    }

    // Rain for three quarters of the particles, sparkles for the rest.
    GameObject& rainObject = engine.CreateObject("Rain");
    rainObject.GetTransform().SetPosition({0, 14, 0});
    rainObject.GetTransform().SetEulerAngles({90, 0, 0});
    ParticleSystem& rain = rainObject.AddComponent<ParticleSystem>();
    rain.shape = ParticleShape::Box;
    rain.boxSize = {40, 40, 0.1f};
    rain.looping = true;
    rain.startLifetime = {1.0f, 1.0f};
    rain.startSpeed = {14.0f, 16.0f};
    rain.startSize = {0.06f, 0.06f};
    rain.startColor = {0.8f, 0.85f, 1.0f, 0.6f};
    rain.velocityStretch = 0.04f;
    // With a lifetime of one second, a rate equal to the maximum keeps the system just full. For
    // 2,000 particles this is 1,500 drops, reached after one second, which the 40 warm-up steps
    // (1.33 seconds) cover.
    rain.maxParticles = particles * 3 / 4;
    rain.emissionRate = static_cast<float>(rain.maxParticles);
    rain.Play();
    for (int i = 0; i < 10; ++i) {
        GameObject& sparkleObject = engine.CreateObject("Sparkles");
        sparkleObject.GetTransform().SetPosition({static_cast<float>(i) * 3.0f - 15.0f, 1.0f, 0});
        ParticleSystem& sparkles = sparkleObject.AddComponent<ParticleSystem>();
        sparkles.shape = ParticleShape::Sphere;
        sparkles.looping = true;
        sparkles.startLifetime = {1.0f, 1.0f};
        sparkles.startSize = {0.2f, 0.3f};
        sparkles.startColor = {1.0f, 0.9f, 0.4f, 1.0f};
        // Ten systems share the remaining quarter: 2000 / 40 gives 50 each, 500 together. The
        // division drops remainders, so counts below 40 give no sparkles.
        sparkles.maxParticles = particles / 40;
        sparkles.emissionRate = static_cast<float>(sparkles.maxParticles);
        sparkles.Play();
    }
}

void BM_RenderFrame(benchmark::State& state) {
    // An unset and an empty variable are treated alike. After SkipWithError the function must
    // return without entering the timed loop.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    EngineSettings settings;
    settings.headless = false;
    // Held by pointer so that it can be released by hand at the end. Locals are destroyed in
    // reverse order, which would otherwise take the window away before the engine.
    auto engine = std::make_unique<Engine>(settings);
    Window window;
    if (!window.Open("bench", 540, 960)) {
        state.SkipWithError("no window");
        return;
    }
    window.Attach(*engine);
    InstallRenderer(*engine, &window);
    BuildWorld(*engine, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The third argument is only a switch: any positive value builds the same 200 widgets.
    if (state.range(2) > 0) {
        engine->Service<UiSystem>();
        BenchScreen::BuildScreen(*engine);
    }
    // Fill the particle systems before measuring.
    for (int i = 0; i < 40; ++i) engine->Step(1.0 / 30.0);
    for (auto _ : state) {
        window.PollEvents();
        engine->Step(1.0 / 30.0);
        // Waits for the software rasteriser, so the figure is the whole frame.
        glFinish();
        window.SwapBuffers();
    }
    // These are the figures of the last frame, not an average, and are read while the renderer
    // still exists.
    const RenderStats stats = IRenderer::Get().LastFrameStats();
    // A rate counter is divided by the measured time: 300 frames in three seconds show as 100.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["instances"] = stats.meshInstances;
    state.counters["particles"] = stats.particles;
    state.counters["drawCalls"] = stats.drawCalls;
    // Both argument sets use the same path, so the picture of the later run is the one to expect.
    if (const char* shot = std::getenv("QS_BENCH_SCREENSHOT")) SaveScreenshot(shot);
    engine.reset();  // the renderer's GL objects go while the context exists
}
// Arguments are models, particles and the interface switch. Real time is used because the
// library's default, the main thread's processor time, would miss work done on the rasteriser's
// own threads.
BENCHMARK(BM_RenderFrame)
    ->Args({500, 2000, 0})
    ->Args({500, 2000, 200})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
