/*
 * Draws small scenes through a real window and GL context, then judges them by single pixels and
 * counters of the finished frame. The fixture opens the window, installs the renderer in the test
 * world's engine and builds a shared scene. A test changes that scene, steps the world to draw a
 * frame, and reads pixels back, often at places found by projecting world points through the
 * camera. A change shows only after another step. The tests run once with a desktop GL context and
 * once with GLES, and are skipped without a display.
 */
#include "platform/render/Camera.hpp"
#include "platform/render/ColorGrading.hpp"
#include "platform/render/GlRenderer.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/Window.hpp"
#include "platform/scene/GameObject.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace Platform {
namespace {

using Testing::TestWorld;

// Channels are ints rather than bytes so that a failed read can return -1, a value no real pixel
// has.
struct Rgb {
    int r, g, b;
};

// A real window and GL context: needs a display (the suite runs under xvfb-run in CI).
class WindowedRender : public ::testing::TestWithParam<bool> {
protected:
    // GTEST_SKIP and the ASSERT macros return from here early. GoogleTest then leaves out the test
    // body but still runs TearDown, so the bodies may use _renderer and _camera without null
    // checks, while TearDown may not.
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        WindowOptions options;
        options.gles = GetParam();
        ASSERT_TRUE(_window.Open("render test", 90, 120, options));
        _window.Attach(_world.GetEngine());
        // The cast gives null when the installed renderer is of another type, and the next line
        // turns that into a failure before anything is drawn.
        _renderer = dynamic_cast<GlRenderer*>(&InstallRenderer(_world.GetEngine(), &_window));
        ASSERT_NE(_renderer, nullptr);
        ASSERT_TRUE(_renderer->Initialised());
        BuildScene();
    }

    void TearDown() override {
        // The renderer's GL objects go while the context still exists.
        _world.Restart();
    }

    void BuildScene() {
        Engine& engine = _world.GetEngine();
        GameObject& eye = engine.CreateObject("Camera");
        // From z = -5 looking at the origin, world +X lies to the right of the picture, which the
        // first test relies on.
        eye.GetTransform().SetPosition({0, 0, -5});
        eye.GetTransform().LookAt(glm::vec3(0, 0, 0));
        _camera = &eye.AddComponent<Camera>();
        // Read back as bytes this is 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.8 * 255 = 204, the sky
        // colour the tests expect.
        _camera->backgroundColor = {0.2f, 0.4f, 0.8f, 1.0f};
        GameObject& sun = engine.CreateObject("Sun");
        sun.GetTransform().SetForward({0, 0, 1});  // shining at the faces the camera sees
        sun.AddComponent<Light>();
        MeshRenderer& box = engine.CreateObject("Box").AddComponent<MeshRenderer>("Box");
        box.SetColor({1, 0, 0, 1});
        // A child placed through a turned parent: local +Z becomes world +X.
        GameObject& pivot = engine.CreateObject("Pivot");
        pivot.GetTransform().SetEulerAngles({0, 90, 0});
        GameObject& side = engine.CreateObject("Side", &pivot.GetTransform());
        // Through the turned pivot this lands at world (1.6, 0, 0), the point the first test
        // projects to find the green box. Change both together.
        side.GetTransform().SetLocalPosition({0, 0, 1.6f});
        side.GetTransform().SetLocalScale(glm::vec3(0.5f));
        side.AddComponent<MeshRenderer>("Box").SetColor({0, 1, 0, 1});
    }

    // Reads the whole frame back on each call and picks one pixel. Row 0 is the top row: the
    // overlay square in the top-left corner is found at (4, 4).
    Rgb Pixel(int x, int y) {
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        // ASSERT macros need a function returning void, so a failed read does not stop here. If it
        // leaves the size at 0, the bounds check below returns before the empty buffer is indexed.
        EXPECT_TRUE(_renderer->ReadFrame(rgba, width, height));
        if (x < 0 || y < 0 || x >= width || y >= height) {
            ADD_FAILURE() << "pixel " << x << "," << y << " outside " << width << "x" << height;
            return {-1, -1, -1};
        }
        // Rows are tightly packed with four bytes per pixel. In a frame 90 wide, (4, 4) starts at
        // byte (4 * 90 + 4) * 4 = 1456.
        const size_t at = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2]};
    }

    // The tolerance applies to each channel separately. The -1 of a failed read can pass against
    // an expected 0, but Pixel has recorded the failure by then.
    static void ExpectNear(Rgb actual, Rgb expected, int tolerance = 3) {
        EXPECT_NEAR(actual.r, expected.r, tolerance);
        EXPECT_NEAR(actual.g, expected.g, tolerance);
        EXPECT_NEAR(actual.b, expected.b, tolerance);
    }

    // Members are destroyed in reverse order, so the window goes before the world. That is why
    // TearDown has to restart the world while the window is still open.
    TestWorld _world;
    Window _window;
    GlRenderer* _renderer = nullptr;
    Camera* _camera = nullptr;
};

TEST_P(WindowedRender, DrawsTheSkyTheLitBoxAndANestedPart) {
    _world.Step();
    const Screen& screen = _world.GetEngine().Service<Screen>();
    ExpectNear(Pixel(1, 1), {51, 102, 204});
    ExpectNear(Pixel(screen.width - 2, screen.height - 2), {51, 102, 204});
    // Lit head-on: the red saturates, nothing else.
    ExpectNear(Pixel(screen.width / 2, screen.height / 2), {255, 0, 0});
    const glm::vec3 side = _camera->WorldToScreenPoint({1.6f, 0, 0});
    EXPECT_GT(side.x, screen.width / 2.0f) << "world +X is on the right";
    const Rgb green = Pixel(static_cast<int>(side.x), static_cast<int>(side.y));
    EXPECT_LT(green.r, 10);
    EXPECT_GT(green.g, 200);
    // Box and Side are two instances, so a frame that lost one of them fails here.
    EXPECT_GT(_renderer->LastFrameStats().meshInstances, 1);

    // A disabled renderer is not drawn.
    _world.GetEngine().Find("Box")->GetComponent<MeshRenderer>()->SetEnabled(false);
    _world.Step();
    ExpectNear(Pixel(screen.width / 2, screen.height / 2), {51, 102, 204});
}

TEST_P(WindowedRender, GradesTheWorldButNotTheOverlayAndSavesScreenshots) {
    ColorGrading& grading = _world.GetEngine().CreateObject("Volume").AddComponent<ColorGrading>();
    grading.SetTemperature(100.0f);
    // A yellow square of 10 pixels at the top-left corner, on the plain white texture.
    DrawList2D& overlay = _renderer->Overlay();
    overlay.Clear();
    const uint32_t yellow = PackRGBA(1, 1, 0, 1);
    // Each vertex is a position in pixels, a texture coordinate and a colour. The indices below
    // split the square into two triangles along the diagonal from corner 0 to corner 2.
    overlay.vertices = {{0, 0, 0, 0, yellow}, {10, 0, 1, 0, yellow}, {10, 10, 1, 1, yellow}, {0, 10, 0, 1, yellow}};
    overlay.indices = {0, 1, 2, 0, 2, 3};
    overlay.commands = {{0, 0, 6}};
    _world.Step();

    ExpectNear(Pixel(4, 4), {255, 255, 0});
    const glm::vec3 balance = grading.WhiteBalanceScale();
    // x = 20 is clear of the 10 pixel square, so this is graded sky with no overlay on it.
    const Rgb sky = Pixel(20, 1);
    EXPECT_NEAR(sky.r, 51 * balance.r, 3);
    EXPECT_NEAR(sky.b, 204 * balance.b, 3);
    // The two checks above would also pass with a balance of 1. Plain sky is 51 with a tolerance
    // of 3, so a red above 55 proves that the grading changed something.
    EXPECT_GT(sky.r, 55) << "warmer than the plain sky";

    // The screenshot is taken after the frame was shown, as the app does.
    _window.SwapBuffers();
    const std::string path = _world.DataDir() + "/frame.png";
    ASSERT_TRUE(_renderer->SaveScreenshot(path));
    std::ifstream file(path, std::ios::binary);
    // A PNG starts with an 8-byte signature, then the header chunk's length and type, 4 bytes
    // each. Width therefore sits at bytes 16 to 19 and height at 20 to 23. A shorter file sets the
    // fail bit and stops at the assert.
    std::vector<unsigned char> header(24);
    file.read(reinterpret_cast<char*>(header.data()), 24);
    ASSERT_TRUE(file.good());
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ(header[2], 'N');
    EXPECT_EQ(header[3], 'G');
    // PNG integers are stored with the highest byte first: 0, 0, 0, 120 reads as 120.
    auto big = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    const Screen& screen = _world.GetEngine().Service<Screen>();
    EXPECT_EQ(big(16), screen.width);
    EXPECT_EQ(big(20), screen.height);
    ExpectNear(Pixel(4, 4), {255, 255, 0});

    EXPECT_FALSE(_renderer->SaveScreenshot(_world.DataDir() + "/no/such/folder/frame.png"));
}

TEST_P(WindowedRender, ContactShadowsDarkenTheGroundAndParticlesShowAsBillboards) {
    Engine& engine = _world.GetEngine();
    engine.Find("Box")->GetComponent<MeshRenderer>()->SetEnabled(false);
    engine.Find("Pivot")->SetActive(false);
    _camera->GetTransform().SetPosition({0, 10, 0});
    // Looking straight down is parallel to the world's up axis, which then cannot fix the camera's
    // roll, so +Z is given as the up direction.
    _camera->GetTransform().LookAt(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1));
    engine.Find("Sun")->GetTransform().SetForward({0, -1, 0});
    engine.CreateObject("Ground").AddComponent<MeshRenderer>("Plane").SetColor({0.3f, 0.3f, 0.3f, 1});
    GameObject& post = engine.CreateObject("Post");
    post.GetTransform().SetPosition({0, 0.5f, 0});
    post.GetTransform().SetLocalScale({0.4f, 1.0f, 0.4f});
    MeshRenderer& postRenderer = post.AddComponent<MeshRenderer>("Box");
    postRenderer.contactShadow = true;
    postRenderer.shadowSize = 5.0f;  // reaches out beyond the post, seen from above

    ParticleSystem& burst = engine.CreateObject("Burst").AddComponent<ParticleSystem>();
    burst.GetTransform().SetPosition({-1.2f, 5, 0});
    burst.shape = ParticleShape::Sphere;
    burst.radius = 0.01f;
    // With no speed, a tiny radius and a lifetime far longer than one step, the single particle is
    // still at its emitter when the frame is drawn, where the check below projects it.
    burst.startSpeed = {0, 0};
    burst.startSize = {1.0f, 1.0f};
    burst.startLifetime = {10, 10};
    burst.startColor = {1, 1, 1, 1};
    burst.bursts = {{0, 1}};
    burst.Play();
    _world.Step();

    auto at = [&](const glm::vec3& world) {
        const glm::vec3 p = _camera->WorldToScreenPoint(world);
        return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Rgb open = at({2.5f, 0, 2.5f});
    const Rgb shaded = at({0.45f, 0, 0.45f});
    EXPECT_LT(shaded.r, open.r - 20) << "the ground next to the post lies in its shadow";
    EXPECT_GT(at({-1.2f, 5, 0}).r, open.r + 40) << "the white particle covers the ground";
    EXPECT_EQ(_renderer->LastFrameStats().particles, 1);
}

TEST_P(WindowedRender, AMeshScaledFlatIsNotDrawnAndCastsNoShadow) {
    Engine& engine = _world.GetEngine();
    engine.Find("Box")->GetComponent<MeshRenderer>()->SetEnabled(false);
    engine.Find("Pivot")->SetActive(false);
    _camera->GetTransform().SetPosition({0, 10, 0});
    _camera->GetTransform().LookAt(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1));
    engine.Find("Sun")->GetTransform().SetForward({0, -1, 0});
    engine.CreateObject("Ground").AddComponent<MeshRenderer>("Plane").SetColor({0.3f, 0.3f, 0.3f, 1});
    // A beam waiting to grow in: its parent holds it flat, as an unbuilt work place is held.
    GameObject& holder = engine.CreateObject("Holder");
    // The zero multiplies down to the child: the beam's world height becomes 0.3 * 0 and its
    // position 1.2 * 0, so it would lie flat in the ground plane.
    holder.GetTransform().SetLocalScale({1.0f, 0.0f, 1.0f});
    GameObject& beam = engine.CreateObject("Beam", &holder.GetTransform());
    beam.GetTransform().SetLocalPosition({0, 1.2f, 0});
    beam.GetTransform().SetLocalScale({2.0f, 0.3f, 0.3f});
    MeshRenderer& beamRenderer = beam.AddComponent<MeshRenderer>("Box");
    beamRenderer.SetColor({1, 1, 1, 1});
    beamRenderer.contactShadow = true;
    beamRenderer.shadowSize = 3.0f;
    _world.Step();

    auto at = [&](const glm::vec3& world) {
        const glm::vec3 p = _camera->WorldToScreenPoint(world);
        return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Rgb open = at({2.5f, 0, 2.5f});
    // The first point is where the flat beam would lie, the second where its shadow would fall.
    // Both must look like bare ground.
    ExpectNear(at({0, 0, 0}), open);
    ExpectNear(at({0.6f, 0, 0.6f}), open);
    EXPECT_EQ(_renderer->LastFrameStats().meshInstances, 1) << "only the ground";

    // Grown in, it shows, with its shadow.
    holder.GetTransform().SetLocalScale(glm::vec3(1.0f));
    _world.Step();
    EXPECT_GT(at({0, 0, 0}).r, open.r + 40);
    EXPECT_LT(at({0.6f, 0, 0.6f}).r, open.r - 10);
    EXPECT_EQ(_renderer->LastFrameStats().meshInstances, 2);
}

// The flag goes to options.gles in SetUp, and the lambda supplies the last part of the test name,
// as in Contexts/WindowedRender.<test>/GlEs3.
INSTANTIATE_TEST_SUITE_P(Contexts, WindowedRender, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "GlEs3" : "GlCore"; });

}  // namespace
}  // namespace Platform

// Mesa's software driver keeps a few allocations for the life of the process after its context
// is gone; leak reports from it say nothing about this code, so this test program does not ask
// for them.
extern "C" const char* __asan_default_options() {
    // The AddressSanitizer runtime looks this function up by its unmangled name at start-up, hence
    // extern "C". It applies to the whole program it is linked into.
    return "detect_leaks=0";
}
// LeakSanitizer has its own hook, used when it runs without AddressSanitizer.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
