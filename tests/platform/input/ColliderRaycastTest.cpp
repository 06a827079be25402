/*
 * Casts a ray straight down from y = 10 onto colliders and checks which one is hit and how far
 * away. The first test builds one shape per table row in a fresh world, covering scale, offset,
 * rotation and disabled state. The second stacks three objects to check nearest-hit choice, layer
 * mask and distance limit. Expected distances are 10 minus the height of the surface the ray
 * meets.
 */
#include "platform/physics/Physics.hpp"
#include "platform/scene/GameObject.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Platform;
using Platform::Testing::TestWorld;

namespace {

const Ray kDown{{0, 10, 0}, {0, -1, 0}};  // straight down the Y axis

// One table row: build adds and places the collider on an empty object, and expectedDistance is
// measured along the ray from its origin.
struct ShapeCase {
    std::string name;
    std::function<void(GameObject&)> build;
    float expectedDistance;  // < 0: a miss
};

}  // namespace

// Each shape alone under a ray pointing down from y = 10; transforms are honoured.
TEST(ColliderRaycast, EachShapeReportsWhereTheRayEntersIt) {
    const ShapeCase cases[] = {
        {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>().radius = 2; }, 8},
        {"sphere scaled and offset",
         [](GameObject& o) {
             // Scale applies to offset and radius alike: the centre rises to y = 3 and the radius
             // grows to 1.5, so the ray enters after 5.5.
             o.GetTransform().SetLocalScale(glm::vec3(3));
             auto& s = o.AddComponent<SphereCollider>();
             s.radius = 0.5f;
             s.center = {0, 1, 0};
         },
         10 - 3 - 1.5f},
        {"sphere beside the ray",
         [](GameObject& o) {
             o.GetTransform().SetPosition({3, 0, 0});
             o.AddComponent<SphereCollider>();
         },
         -1},
        {"box",
         [](GameObject& o) {
             // Size is the full extent, so a height of 4 puts the top face at y = 2.
             o.AddComponent<BoxCollider>().size = {2, 4, 2};
         },
         8},
        {"box turned 45 degrees about Z",
         [](GameObject& o) {
             // The 2 by 2 cross-section stands on its edge, with its top corner half a diagonal,
             // √2, above the centre.
             o.GetTransform().SetLocalEulerAngles({0, 0, 45});
             o.AddComponent<BoxCollider>().size = {2, 2, 2};
         },
         10 - std::sqrt(2.0f)},
        {"box scaled",
         [](GameObject& o) {
             // The default box is 1 high. Scaled by 3 it reaches y = 1.5.
             o.GetTransform().SetLocalScale({1, 3, 1});
             o.AddComponent<BoxCollider>();
         },
         8.5f},
        {"capsule standing",
         [](GameObject& o) {
             auto& c = o.AddComponent<CapsuleCollider>();
             c.radius = 0.5f;
             // Height includes both caps, so the top is at 4 / 2 = 2 and not 2.5.
             c.height = 4;
         },
         8},
        {"capsule lying along X, hit on its side",
         [](GameObject& o) {
             auto& c = o.AddComponent<CapsuleCollider>();
             c.radius = 0.5f;
             c.height = 4;
             c.direction = 0;
         },
         9.5f},
        {"capsule lying along X, hit on a cap",
         [](GameObject& o) {
             // The cap's centre lies 4 / 2 - 0.5 = 1.5 from the middle, which puts it at x = -0.3.
             // The ray passes 0.3 to its side and meets the cap at height √(0.25 - 0.09) = 0.4, a
             // distance of 9.6.
             o.GetTransform().SetPosition({-1.5f - 0.3f, 0, 0});
             auto& c = o.AddComponent<CapsuleCollider>();
             c.radius = 0.5f;
             c.height = 4;
             c.direction = 0;
         },
         10 - std::sqrt(0.25f - 0.09f)},
        {"disabled collider", [](GameObject& o) { o.AddComponent<SphereCollider>().SetEnabled(false); }, -1},
        {"inactive object",
         [](GameObject& o) {
             o.AddComponent<SphereCollider>();
             o.SetActive(false);
         },
         -1},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that each shape is tested in its own world.
        TestWorld world;
        GameObject& object = GameObject::Create("Shape");
        c.build(object);
        std::optional<RaycastHit> hit = Physics::Raycast(kDown);
        if (c.expectedDistance < 0) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->distance, c.expectedDistance, 1e-3f);
        // The ray's direction has length 1, so distance converts directly to a drop in y.
        EXPECT_NEAR(hit->point.y, 10 - c.expectedDistance, 1e-3f);
        EXPECT_GT(hit->normal.y, 0.0f) << "faces back towards the ray";
        EXPECT_EQ(hit->collider->GetGameObject().Name(), "Shape");
    }
}

TEST(ColliderRaycast, NearestHitWinsAndMaxDistanceAndLayersLimitTheSearch) {
    TestWorld world;
    GameObject& low = GameObject::Create("Low");
    low.AddComponent<BoxCollider>();
    GameObject& high = GameObject::Create("High");
    high.GetTransform().SetPosition({0, 4, 0});
    high.AddComponent<SphereCollider>();
    high.SetLayer(5);
    // Created last but placed between the other two, so the answers cannot simply follow creation
    // order.
    GameObject& middle = GameObject::Create("Middle");
    middle.GetTransform().SetPosition({0, 2, 0});
    middle.AddComponent<CapsuleCollider>().height = 1;

    auto name = [](const std::optional<RaycastHit>& hit) {
        return hit ? hit->collider->GetGameObject().Name() : std::string("none");
    };
    EXPECT_EQ(name(Physics::Raycast(kDown)), "High");
    // Clearing bit 5 hides High, which sits on layer 5, and the next surface down belongs to
    // Middle.
    EXPECT_EQ(name(Physics::Raycast(kDown, 100, ~(1 << 5))), "Middle");
    EXPECT_EQ(name(Physics::Raycast(kDown, 5.0f)), "none") << "the nearest surface is 5.5 away";
}
