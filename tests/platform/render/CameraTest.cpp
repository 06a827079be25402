/*
 * Checks how Camera converts between screen pixels and world space, and which camera
 * Camera::Main() returns. MakeCamera places a camera in the engine of a TestWorld, and the tests
 * then compare projected points and rays with values worked out by hand. The first two tests pass
 * the screen size as arguments, while the last one reads it from the engine's Screen service and
 * also changes tags, enabled and active states to watch the choice of main camera move.
 */
#include "platform/render/Camera.hpp"

#include "platform/render/Screen.hpp"
#include "platform/scene/GameObject.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

namespace Platform {
namespace {

using Testing::TestWorld;

Camera& MakeCamera(Engine& engine, const glm::vec3& position, const glm::vec3& lookAt) {
    GameObject& object = engine.CreateObject("Camera");
    object.GetTransform().SetPosition(position);
    object.GetTransform().LookAt(lookAt);
    return object.AddComponent<Camera>();
}

TEST(Camera, ScreenPointsAndRaysRoundTripAtTwoWindowSizes) {
    TestWorld world;
    Camera& camera = MakeCamera(world.GetEngine(), {3, 8, -12}, {0, 0, 0});
    camera.fieldOfView = 50.0f;
    struct Size {
        int width, height;
    };
    // The aspect ratios differ (540/960 = 0.5625, 1080/1350 = 0.8), so a projection that ignored
    // or fixed the aspect would fail at one of the sizes.
    for (Size size : {Size{540, 960}, Size{1080, 1350}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        for (glm::vec2 pixel : {glm::vec2(0, 0), glm::vec2(size.width * 0.5f, size.height * 0.5f),
                                glm::vec2(size.width - 1.0f, 17.0f), glm::vec2(33.0f, size.height - 2.0f)}) {
            const Ray ray = camera.ScreenPointToRay(pixel.x, pixel.y, size.width, size.height);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // Every point along the ray projects to the same pixel, so the distance of 20 is a
            // free choice as long as the point is in front of the camera.
            const glm::vec3 point = ray.GetPoint(20.0f);
            const glm::vec3 back = camera.WorldToScreenPoint(point, size.width, size.height);
            EXPECT_NEAR(back.x, pixel.x, 0.02f);
            EXPECT_NEAR(back.y, pixel.y, 0.02f);
            EXPECT_GT(back.z, 0.0f);
        }
    }
}

TEST(Camera, RightUpAndForwardOfTheWorldLandWhereTheConventionSays) {
    TestWorld world;
    // At the origin looking along +Z with +Y up: +X is to the right, +Y towards the top.
    Camera& camera = MakeCamera(world.GetEngine(), {0, 0, 0}, {0, 0, 1});
    const glm::vec3 center = camera.WorldToScreenPoint({0, 0, 10}, 540, 960);
    EXPECT_NEAR(center.x, 270.0f, 1e-3f);
    EXPECT_NEAR(center.y, 480.0f, 1e-3f);
    // z is the depth along the view direction in world units, not a normalised depth value; that
    // is why a point behind the camera gives a negative z below.
    EXPECT_NEAR(center.z, 10.0f, 1e-4f);
    EXPECT_GT(camera.WorldToScreenPoint({1, 0, 10}, 540, 960).x, 270.0f);
    // Screen y grows downwards, so a point higher in the world has a smaller y than the centre's
    // 480.
    EXPECT_LT(camera.WorldToScreenPoint({0, 1, 10}, 540, 960).y, 480.0f);
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -10}, 540, 960).z, 0.0f) << "behind the camera";

    const Ray middle = camera.ScreenPointToRay(270.0f, 480.0f, 540, 960);
    EXPECT_NEAR(glm::distance(middle.direction, glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
    // Pixel (0, 0) is the top-left corner. The angle below uses only y and z, which drops the
    // sideways part of the corner ray and leaves half the vertical field of view. The test sets no
    // fieldOfView, so it relies on a default of 60 degrees.
    const Ray topLeft = camera.ScreenPointToRay(0.0f, 0.0f, 540, 960);
    EXPECT_LT(topLeft.direction.x, 0.0f);
    EXPECT_GT(topLeft.direction.y, 0.0f);
    // The vertical field of view spans the screen's height: the top edge is 30° up.
    EXPECT_NEAR(glm::degrees(std::atan2(topLeft.direction.y, topLeft.direction.z)), 30.0f, 1e-3f);
}

TEST(Camera, UsesTheScreenSizeAndPrefersTheTaggedMainCamera) {
    TestWorld world;
    Engine& engine = world.GetEngine();
    Camera& first = MakeCamera(engine, {0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Camera::Main(), &first);
    Camera& tagged = MakeCamera(engine, {0, 5, 0}, {0, 0, 1});
    tagged.GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    // The main camera is kept between questions; every change of the cameras is seen.
    tagged.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &tagged);
    // With no tagged camera left, the choice falls back to the one created first.
    tagged.GetGameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), &first);
    first.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &tagged);
    first.GetGameObject().SetActive(true);
    first.GetGameObject().SetTag("MainCamera");
    // Destroy takes effect at the end of the frame, so the tagged camera stays the main one until
    // the step below; the reference first is not used after that step.
    Destroy(first.GetGameObject());
    EXPECT_EQ(Camera::Main(), &first) << "until the end of the frame";
    world.Step();
    EXPECT_EQ(Camera::Main(), &tagged);
    {
        // Main() takes no engine, so its answer has to follow the world created last.
        TestWorld other;
        EXPECT_EQ(Camera::Main(), nullptr) << "another engine has cameras of its own";
    }

    Screen& screen = engine.Service<Screen>();
    screen.width = 200;
    screen.height = 100;
    // Without a size, the call uses the Screen service's 200x100. The point is the one the camera
    // looks at, so it lands in the middle: (100, 50).
    const glm::vec3 point = tagged.WorldToScreenPoint({0, 0, 1});
    EXPECT_NEAR(point.x, 100.0f, 1e-3f);
    EXPECT_NEAR(point.y, 50.0f, 1e-3f);
}

}  // namespace
}  // namespace Platform
