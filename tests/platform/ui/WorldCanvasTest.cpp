// Canvases that stand in the 3D view: placed where the main camera sees their object, sized for
// the window and the distance, drawn under the window's canvases and never taking a tap.
#include "platform/render/Camera.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"
#include "tests/platform/ui/UiTestScene.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace Platform;
using namespace Platform::Testing;

namespace {

// A camera at the origin looking down +Z, and a world canvas 200 x 80 units with its pivot at
// the bottom centre.
struct WorldScene {
    TestWorld world;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    Image* back = nullptr;

    WorldScene() {
        SetScreen(world.GetEngine(), 540, 960);
        GameObject& eye = GameObject::Create("Eye");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<Camera>();
        GameObject& label = GameObject::Create("Label");
        rect = &label.AddComponent<RectTransform>();
        rect->pivot = {0.5f, 0.0f};
        rect->sizeDelta = {200.0f, 80.0f};
        canvas = &label.AddComponent<Canvas>();
        canvas->worldSpace = true;
        back = &label.AddComponent<Image>();
    }
    void Place(glm::vec3 position) {
        canvas->GetTransform().SetPosition(position);
        world.Step();
    }
};

}  // namespace

TEST(WorldCanvas, StandsWhereTheCameraSeesItsObjectAndFollowsItWhenEitherMoves) {
    WorldScene scene;
    // Window canvases at 540 x 960 draw at 0.5 pixels per unit; so does a world canvas.
    for (glm::vec3 position : {glm::vec3(0, 0, 10), glm::vec3(2, 1, 8), glm::vec3(-3, -2, 12)}) {
        scene.Place(position);
        const glm::vec3 seen = scene.camera->WorldToScreenPoint(position);
        const UiRect r = scene.rect->PixelRect();
        ASSERT_TRUE(scene.canvas->InView());
        EXPECT_NEAR(r.x + r.width / 2, seen.x, 0.01f);
        EXPECT_NEAR(r.y + r.height, seen.y, 0.01f) << "the pivot is the bottom centre";
        EXPECT_NEAR(r.width, 100.0f, 0.01f);
        EXPECT_NEAR(r.height, 40.0f, 0.01f);
    }
    // The camera turns: the label follows although nothing of the interface changed.
    const UiRect before = scene.rect->PixelRect();
    scene.camera->GetTransform().SetRotation(glm::quat(glm::vec3(0.0f, glm::radians(5.0f), 0.0f)));
    scene.world.Step();
    EXPECT_GT(std::abs(scene.rect->PixelRect().x - before.x), 10.0f);
}

TEST(WorldCanvas, ShrinksWithDistanceDownToItsSmallestScale) {
    struct Case {
        float distance, width;
    };
    // referenceDistance 10: full size up to it, smaller beyond, never below half.
    const Case cases[] = {{5, 100}, {10, 100}, {16, 62.5f}, {20, 50}, {60, 50}};
    WorldScene scene;
    scene.canvas->referenceDistance = 10.0f;
    scene.canvas->minWorldScale = 0.5f;
    for (const Case& c : cases) {
        scene.Place({0, 0, c.distance});
        EXPECT_NEAR(scene.rect->PixelRect().width, c.width, 0.01f) << c.distance;
    }
}

TEST(WorldCanvas, BehindTheCameraItIsNeitherLaidOutNorHit) {
    WorldScene scene;
    scene.Place({0, 0, 10});
    const glm::vec2 centre = scene.rect->PixelRect().Center();
    scene.Place({0, 0, -10});
    EXPECT_FALSE(scene.canvas->InView());
    EXPECT_EQ(UiSystem::Get().Raycast(centre), nullptr);
}

TEST(WorldCanvas, LiesUnderTheWindowCanvasesAndLetsTapsThroughToTheWorld) {
    WorldScene scene;
    scene.back->raycastTarget = true;
    scene.Place({0, 0, 10});
    const glm::vec2 centre = scene.rect->PixelRect().Center();
    EXPECT_EQ(UiSystem::Get().Raycast(centre), nullptr) << "a world label took a tap";
    EXPECT_FALSE(UiSystem::Get().PointerDown(0, centre));
    // A window panel over the same spot, even one of a lower sorting order, is hit and drawn over it.
    GameObject& window = MakeCanvas("Window", -5);
    Image& panel = MakeStretched("Panel", window).GetGameObject().AddComponent<Image>();
    scene.back->color = glm::vec4(1, 0, 0, 1);
    panel.color = glm::vec4(0, 0, 1, 1);
    scene.world.Step();
    EXPECT_EQ(UiSystem::Get().Raycast(centre), &panel);
    DrawList2D list;
    UiSystem::Get().BuildDrawList(list, 1);
    ASSERT_FALSE(list.vertices.empty());
    EXPECT_EQ(list.vertices.front().rgba, 0xff0000ffu) << "the world label is drawn first";
    EXPECT_EQ(list.vertices.back().rgba, 0xffff0000u);
}

TEST(WorldCanvas, AStackingCanvasIsAsTallAsItsRowsAndGrowsUpFromItsPoint) {
    WorldScene scene;
    VerticalLayoutGroup& group = scene.canvas->GetGameObject().AddComponent<VerticalLayoutGroup>();
    group.fitHeight = true;
    group.spacing = 10.0f;
    for (const char* name : {"Wood", "Rock"})
        MakeRect(name, scene.canvas->GetGameObject(), {0.5f, 1}, {0.5f, 1}, {}, {0, 60});
    scene.Place({0, 0, 10});
    const glm::vec3 seen = scene.camera->WorldToScreenPoint({0, 0, 10});
    const UiRect r = scene.rect->PixelRect();
    EXPECT_NEAR(r.height, 65.0f, 0.01f);  // (60 + 10 + 60) x 0.5
    EXPECT_NEAR(r.y + r.height, seen.y, 0.01f);
}
