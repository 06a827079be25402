/*
 * Steps a scene with one LookAtCamera object, first with no camera and then with a camera tagged
 * MainCamera, and compares the object's axes with the camera's. The component has to be registered
 * before the scene text is loaded, because the loader looks its type up by name. The rotation is
 * worked out during world.Step(), so the axes are read after a step.
 */
#include "game/types/LookAtCamera.hpp"

#include "game/core/RegisterGameComponents.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using Morlun::Types::LookAtCamera;

TEST(LookAtCameraTest, ObjectFacesAgainstTheCameraViewAfterEveryFrame) {
    Platform::Testing::TestWorld world;
    RegisterGameComponents();
    Platform::LoadedScene scene = Platform::LoadSceneText(world.GetEngine(), R"({ "objects": [
        { "name": "Label", "position": [3, 0, 0], "components": [ { "type": "LookAtCamera" } ] } ] })",
                                                          "label.json");
    Platform::Transform& label = scene.roots.at(0)->GetTransform();
    world.Step();  // no camera yet: left alone
    EXPECT_EQ(label.Forward(), glm::vec3(0, 0, 1));

    Platform::GameObject& cameraObject = Platform::GameObject::Create("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Platform::Camera>();
    cameraObject.GetTransform().SetEulerAngles({30, 90, 0});
    world.Step();
    glm::vec3 expected = -cameraObject.GetTransform().Forward();
    glm::vec3 forward = label.Forward();
    EXPECT_NEAR(forward.x, expected.x, 1e-4f);
    EXPECT_NEAR(forward.y, expected.y, 1e-4f);
    EXPECT_NEAR(forward.z, expected.z, 1e-4f);
    // Matching forward axes still leave roll around them free; a dot product of 1 between the two
    // unit up vectors rules that out.
    glm::vec3 up = label.Up(), cameraUp = cameraObject.GetTransform().Up();
    EXPECT_NEAR(glm::dot(up, cameraUp), 1.0f, 1e-4f);
}
