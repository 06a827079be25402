/*
 * Runs the render components with a renderer that has no graphics, and checks scene loading,
 * templates, error messages and white balance. Scenes come from JSON text through LoadSceneText,
 * which needs Render::RegisterComponents to have run so that the component type names are known.
 * The loaded components are then reached through the static Main() lookups or through the engine,
 * and stepping the world drives them and the renderer together.
 */
#include "platform/render/Camera.hpp"
#include "platform/render/ColorGrading.hpp"
#include "platform/render/DebugDraw.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/render/RenderEnvironment.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

namespace Platform {
namespace {

using Testing::TestWorld;

// The values here are repeated in the checks of the test below, so change both together.
const char* kScene = R"({
  "objects": [
    { "name": "Camera", "tag": "MainCamera", "position": [0, 6, -10], "rotation": [30, 0, 0],
      "components": [ { "type": "Camera", "fieldOfView": 45, "backgroundColor": "#336699" } ] },
    { "name": "Sun", "rotation": [50, -30, 0],
      "components": [ { "type": "Light", "intensity": 1.9, "color": [1, 0.9, 0.8] } ] },
    { "name": "Volume", "components": [ { "type": "ColorGrading", "temperature": -4 },
                                        { "type": "RenderEnvironment", "ambientColor": "#404850", "fog": true } ] },
    { "name": "Rain", "position": [0, 10, 0],
      "components": [ { "type": "ParticleSystem", "looping": true, "playOnAwake": true, "emissionRate": 200,
                        "shape": "Box", "boxSize": [20, 0.1, 20], "startLifetime": [0.8, 1.2],
                        "bursts": [ { "time": 0, "count": 40 } ] } ] },
    { "name": "Tree", "position": [2, 0, 3],
      "children": [ { "name": "Crown", "position": [0, 1, 0],
                      "components": [ { "type": "MeshRenderer", "mesh": "Cone", "contactShadow": true } ] } ] }
  ]
})";

TEST(NullRenderer, RunsAWholeSceneWithEveryComponentWithoutGraphics) {
    TestWorld world;
    Engine& engine = world.GetEngine();
    Render::RegisterComponents();
    // The null second argument asks for the renderer without graphics. A second call returns the
    // renderer already installed instead of replacing it.
    IRenderer& renderer = InstallRenderer(engine, nullptr);
    EXPECT_FALSE(renderer.HasGraphics());
    EXPECT_EQ(&InstallRenderer(engine, nullptr), &renderer) << "installed once";
    LoadSceneText(engine, kScene, "render-test.json");

    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_FLOAT_EQ(Camera::Main()->fieldOfView, 45.0f);
    // The colour #336699 has the blue byte 0x99 = 153, and 153 / 255 = 0.6.
    EXPECT_NEAR(Camera::Main()->backgroundColor.b, 0x99 / 255.0f, 1e-3f);
    ASSERT_NE(Light::Main(), nullptr);
    EXPECT_FLOAT_EQ(Light::Main()->Intensity(), 1.9f);
    ASSERT_NE(ColorGrading::Main(), nullptr);
    EXPECT_FLOAT_EQ(ColorGrading::Main()->Temperature(), -4.0f);
    EXPECT_TRUE(renderer.Settings().fog) << "the environment reached the renderer";

    // Drawing every frame through the null renderer: particles run, debug lines last one frame.
    ParticleSystem* rain = engine.Find("Rain")->GetComponent<ParticleSystem>();
    ASSERT_NE(rain, nullptr);
    DebugDraw::Line({0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    EXPECT_EQ(engine.Service<DebugDraw>().Lines().size(), 1u);
    // Thirty frames of 1/30 s make one second. At 200 particles a second and a shortest lifetime
    // of 0.8 s, at least about 160 are alive from the rate alone, so the bound of 150 below holds
    // whatever lifetimes are drawn; burst particles only add to it.
    world.Step(30);
    EXPECT_TRUE(rain->IsPlaying());
    EXPECT_GT(rain->ParticleCount(), 150);
    EXPECT_TRUE(engine.Service<DebugDraw>().Lines().empty());

    // Changing the light and the grading after frames have run must work too, and still lead to no
    // draw calls.
    Light::Main()->SetIntensity(1.7f);
    ColorGrading::Main()->SetTemperature(4.0f);
    world.Step();
    EXPECT_EQ(renderer.LastFrameStats().drawCalls, 0);

    ImageRGBA atlas;
    atlas.width = atlas.height = 2;
    // 2 x 2 pixels with 4 bytes each make 16 bytes.
    atlas.pixels.assign(16, 255);
    // Texture ids are handed out and tracked even without graphics, so code that keeps ids behaves
    // the same; a valid id is not 0.
    const uint32_t id = renderer.CreateTexture(atlas);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(renderer.HasTexture(id));
    renderer.DestroyTexture(id);
    EXPECT_FALSE(renderer.HasTexture(id));

    // There is no picture to save here, so the call returns false and logs an error naming the
    // file, rather than throwing.
    EXPECT_FALSE(SaveScreenshot(world.DataDir() + "/shot.png"));
    EXPECT_TRUE(world.HasLineContaining(LogLevel::Error, "shot.png"));
}

TEST(NullRenderer, NestedRenderersFollowTheirParentsAndTemplatesCopyThem) {
    TestWorld world;
    Engine& engine = world.GetEngine();
    GameObject& model = engine.CreateTemplate("Hut");
    GameObject& roof = engine.CreateObject("Roof", &model.GetTransform());
    roof.GetTransform().SetLocalPosition({0, 2, 1});
    MeshRenderer& original = roof.AddComponent<MeshRenderer>("Cone");
    original.SetColor({0.8f, 0.2f, 0.1f, 1});
    original.contactShadow = true;

    GameObject& hut = engine.Instantiate(model, glm::vec3(10, 0, 0), Transform::EulerToQuat({0, 90, 0}));
    // The renderer sits on the child Roof, not on the Hut object itself, hence the search through
    // the children. It must be a new component, not the template's own.
    MeshRenderer* copy = hut.GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &original);
    EXPECT_EQ(copy->Mesh(), original.Mesh());
    EXPECT_TRUE(copy->contactShadow);
    EXPECT_FLOAT_EQ(copy->GetColor().r, 0.8f);

    // Turned a quarter round +Y, the roof's local +Z offset points along world +X.
    glm::vec3 low, high;
    ASSERT_TRUE(copy->WorldBounds(low, high));
    // The cone's bounds are symmetric about its origin, so their centre is the roof's position.
    // The offset (0, 2, 1) turns into (1, 2, 0), and added to the hut's (10, 0, 0) it gives (11,
    // 2, 0).
    const glm::vec3 center = (low + high) * 0.5f;
    EXPECT_NEAR(center.x, 11.0f, 1e-4f);
    EXPECT_NEAR(center.y, 2.0f, 1e-4f);
    EXPECT_NEAR(center.z, 0.0f, 1e-4f);
    EXPECT_NEAR(high.y - low.y, 1.0f, 1e-4f);

    // World bounds follow a later change of scale: the cone is 1 high, so a y scale of 3 makes it
    // 3 high.
    copy->GetTransform().SetLocalScale({2, 3, 2});
    ASSERT_TRUE(copy->WorldBounds(low, high));
    EXPECT_NEAR(high.y - low.y, 3.0f, 1e-4f);
}

TEST(NullRenderer, SceneFilesWithWrongRenderValuesSayWhatIsWrong) {
    Render::RegisterComponents();
    struct Case {
        const char* component;
        const char* expected;
    };
    // Each row pairs a faulty component with a piece of text that the error message must contain.
    const Case cases[] = {
        {R"({ "type": "MeshRenderer", "mesh": "Teapot" })", "unknown mesh 'Teapot'"},
        {R"({ "type": "MeshRenderer" })", "mesh"},
        {R"({ "type": "ParticleSystem", "shape": "Torus" })", "shape must be one of Cone, Sphere, Box, not \"Torus\""},
        {R"({ "type": "ParticleSystem", "startSize": [1, 2, 3] })", "[min, max]"},
        {R"({ "type": "Camera", "fieldOfView": 0 })", "field of view"},
        {R"({ "type": "Light", "lightType": "Spot" })", "Directional"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // A new world for each case keeps objects from a load that broke off out of the next one.
        TestWorld world;
        const std::string text =
            std::string(R"({ "objects": [ { "name": "Thing", "components": [ )") + c.component + " ] } ] }";
        try {
            LoadSceneText(world.GetEngine(), text, "bad.json");
            // Reached only when the load did not throw; without it, a fault that is silently
            // accepted would pass the test.
            ADD_FAILURE() << "loaded without complaint";
        } catch (const SceneError& error) {
            const std::string message = error.what();
            // The message has to name both the fault and the scene file, so that whoever edits the
            // scene can find the place.
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
        }
    }
}

TEST(ColorGrading, WhiteBalanceIsNeutralAtZeroAndShiftsHueWithoutChangingBrightness) {
    // The Rec. 709 luminance weights, which add up to 1. The dot product with a scale is therefore
    // the brightness of white after scaling, and 1 means unchanged.
    const glm::vec3 luma(0.2126f, 0.7152f, 0.0722f);
    EXPECT_NEAR(glm::distance(ColorGrading::WhiteBalanceScale(0, 0), glm::vec3(1.0f)), 0.0f, 1e-6f);
    const glm::vec3 warm = ColorGrading::WhiteBalanceScale(40, 0);
    EXPECT_GT(warm.r, warm.b);
    const glm::vec3 cool = ColorGrading::WhiteBalanceScale(-40, 0);
    EXPECT_LT(cool.r, cool.b);
    for (glm::vec3 scale :
         {warm, cool, ColorGrading::WhiteBalanceScale(0, 50), ColorGrading::WhiteBalanceScale(500, 0)})
        EXPECT_NEAR(glm::dot(scale, luma), 1.0f, 1e-5f);
    // Temperatures beyond 100 are treated as 100, so the result can be compared exactly.
    EXPECT_EQ(ColorGrading::WhiteBalanceScale(500, 0), ColorGrading::WhiteBalanceScale(100, 0)) << "clamped";
}

}  // namespace
}  // namespace Platform
