#include "platform/scene/Engine.hpp"
#include "tests/support/TestWorld.hpp"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace {

using namespace Platform;
using Platform::Testing::TestWorld;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, SetParentKeepsWorldPlacementUnderARotatedScaledParent) {
    TestWorld world;
    GameObject& parent = GameObject::Create("parent");
    parent.GetTransform().SetPosition({10, 0, 5});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale(glm::vec3(2));
    GameObject& child = GameObject::Create("child");
    child.GetTransform().SetPosition({1, 2, 3});
    child.GetTransform().SetEulerAngles({0, 45, 0});

    child.GetTransform().SetParent(&parent.GetTransform(), true);
    ExpectNear(child.GetTransform().Position(), {1, 2, 3});
    ExpectNear(child.GetTransform().EulerAngles(), {0, 45, 0}, 1e-3f);
    ExpectNear(child.GetTransform().LossyScale(), glm::vec3(1));
    // Local values are now relative to the parent: half the distance, turned by -90 degrees.
    ExpectNear(child.GetTransform().LocalScale(), glm::vec3(0.5f));
    ExpectNear(child.GetTransform().LocalEulerAngles(), {0, 315, 0}, 1e-3f);

    // Moving the parent carries the child along.
    parent.GetTransform().SetPosition({11, 0, 5});
    ExpectNear(child.GetTransform().Position(), {2, 2, 3});

    // Without keeping the world placement the local values stay.
    GameObject& other = GameObject::Create("other");
    other.GetTransform().SetLocalPosition({1, 0, 0});
    other.GetTransform().SetParent(&parent.GetTransform(), false);
    ExpectNear(other.GetTransform().LocalPosition(), {1, 0, 0});
    // +X of a parent turned 90 degrees about Y points along world -Z, scaled by 2.
    ExpectNear(other.GetTransform().Position(), {11, 0, 3});
}

TEST(Transform, AxesAndLookAt) {
    TestWorld world;
    Transform& t = GameObject::Create("t").GetTransform();
    ExpectNear(t.Forward(), {0, 0, 1});
    ExpectNear(t.Right(), {1, 0, 0});
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Right(), {0, 0, -1});
    t.SetPosition({0, 0, 0});
    t.LookAt(glm::vec3(0, 5, 5));
    ExpectNear(t.Forward(), glm::normalize(glm::vec3(0, 1, 1)));
    ExpectNear(t.Up(), glm::normalize(glm::vec3(0, 1, -1)));
}

TEST(Transform, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {80, 10, 350}, {300, 45, 90}, {0, 0, 0}};
    for (const glm::vec3& degrees : cases) {
        glm::quat q = Transform::EulerToQuat(degrees);
        glm::quat back = Transform::EulerToQuat(Transform::QuatToEuler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << degrees.x << "," << degrees.y << "," << degrees.z;
    }
    // Z first, then X, then Y: a Z roll leaves the forward axis where X and Y put it.
    glm::vec3 forward = Transform::EulerToQuat({0, 90, 45}) * glm::vec3(0, 0, 1);
    ExpectNear(forward, {1, 0, 0});
}

TEST(Transform, SetParentRefusesACycle) {
    TestWorld world;
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b", &a.GetTransform());
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
    EXPECT_EQ(b.GetTransform().Parent(), &a.GetTransform());
}

}  // namespace

TEST(Transform, RepeatedWritesAboveKeepEveryDescendantCurrentAndItsVersionRising) {
    Engine engine;
    GameObject& root = engine.CreateObject("root");
    GameObject& mid = engine.CreateObject("mid", &root.GetTransform());
    GameObject& leaf = engine.CreateObject("leaf", &mid.GetTransform());
    Transform& r = root.GetTransform();
    Transform& m = mid.GetTransform();
    Transform& l = leaf.GetTransform();
    l.SetLocalPosition({0, 0, 1});
    EXPECT_EQ(l.Position(), glm::vec3(0, 0, 1));  // everything clean now

    uint64_t before = l.Version();
    r.SetLocalPosition({1, 0, 0});
    m.SetLocalPosition({0, 2, 0});
    r.SetLocalPosition({3, 0, 0});  // again, before anyone reads
    EXPECT_GT(l.Version(), before);
    EXPECT_EQ(l.Position(), glm::vec3(3, 2, 1));
    EXPECT_EQ(m.Position(), glm::vec3(3, 2, 0));

    // Reading the middle alone leaves the leaf to be brought up to date on its own read.
    r.SetLocalPosition({5, 0, 0});
    EXPECT_EQ(m.Position(), glm::vec3(5, 2, 0));
    before = l.Version();
    r.SetLocalPosition({6, 0, 0});
    EXPECT_GT(l.Version(), before);
    EXPECT_EQ(l.Position(), glm::vec3(6, 2, 1));

    // Moving below a parent that has changed less keeps the version rising.
    GameObject& other = engine.CreateObject("other");
    before = l.Version();
    l.SetParent(&other.GetTransform(), false);
    EXPECT_GT(l.Version(), before);
    EXPECT_EQ(l.Position(), glm::vec3(0, 0, 1));
}

// World placement is derived when read: every read must see the changes made above since the
// last one, whichever node was read in between and however the hierarchy changed.
TEST(Transform, WorldPlacementReadAfterChangesAboveIsCurrent) {
    Engine engine;
    GameObject& root = engine.CreateObject("root");
    GameObject& mid = engine.CreateObject("mid", &root.GetTransform());
    GameObject& leaf = engine.CreateObject("leaf", &mid.GetTransform());
    GameObject& other = engine.CreateObject("other");
    Transform& r = root.GetTransform();
    Transform& m = mid.GetTransform();
    Transform& l = leaf.GetTransform();
    Transform& o = other.GetTransform();
    m.SetLocalPosition({0, 1, 0});
    l.SetLocalPosition({0, 0, 1});
    o.SetLocalPosition({10, 0, 0});
    ExpectNear(l.Position(), {0, 1, 1});

    // The root turns: the leaf's cached matrix two levels down follows.
    r.SetLocalEulerAngles({0, 90, 0});
    ExpectNear(l.Position(), {1, 1, 0});
    ExpectNear(l.TransformPoint({0, 0, 1}), {2, 1, 0});
    r.SetLocalEulerAngles({0, 0, 0});

    // Scale above, read through the leaf's matrix only.
    r.SetLocalScale(glm::vec3(2));
    ExpectNear(glm::vec3(l.LocalToWorldMatrix()[3]), {0, 2, 2});
    r.SetLocalScale(glm::vec3(1));

    // The middle moves below another root, keeping its local values: the leaf, last read under
    // the old root, is now placed by the new one.
    ExpectNear(l.Position(), {0, 1, 1});
    m.SetParent(&o, false);
    ExpectNear(l.Position(), {10, 1, 1});
    // The old root moving no longer carries it; the new one does.
    r.SetLocalPosition({-5, 0, 0});
    ExpectNear(l.Position(), {10, 1, 1});
    o.SetLocalPosition({20, 0, 0});
    ExpectNear(l.Position(), {20, 1, 1});

    // Back below the old root, keeping the world placement, after that root has changed more
    // often than the current one: the cached values must not pass for current.
    for (int i = 0; i < 5; ++i) r.SetLocalPosition({static_cast<float>(i), 0, 0});
    m.SetParent(&r, true);
    ExpectNear(l.Position(), {20, 1, 1});
    ExpectNear(m.LocalPosition(), {16, 1, 0});
    r.SetLocalPosition({0, 0, 0});
    ExpectNear(l.Position(), {16, 1, 1});

    // Inactive objects are still placed: moving a deactivated parent moves its children.
    mid.SetActive(false);
    r.SetLocalPosition({0, 3, 0});
    ExpectNear(l.Position(), {16, 4, 1});
    mid.SetActive(true);
    ExpectNear(l.Position(), {16, 4, 1});

    // Becoming a root keeps the world placement by default.
    l.SetParent(nullptr);
    r.SetLocalPosition({0, 0, 0});
    ExpectNear(l.Position(), {16, 4, 1});
    ExpectNear(l.LocalPosition(), {16, 4, 1});
}

// The world rotation as the chain of local rotations gives it, derived afresh on every read.
glm::quat ChainRotation(const Transform& t) {
    return t.Parent() ? glm::normalize(ChainRotation(*t.Parent()) * t.LocalRotation()) : t.LocalRotation();
}

// The cached world rotation is exactly the fresh one after every kind of change above it.
TEST(Transform, WorldRotationReadAfterChangesAboveIsCurrent) {
    Engine engine;
    Transform& r = engine.CreateObject("root").GetTransform();
    Transform& m = engine.CreateObject("mid", &r).GetTransform();
    Transform& l = engine.CreateObject("leaf", &m).GetTransform();
    Transform& o = engine.CreateObject("other").GetTransform();
    m.SetLocalEulerAngles({0, 0, 20});
    l.SetLocalEulerAngles({10, 0, 0});
    o.SetLocalEulerAngles({0, 45, 0});
    const std::function<void()> changes[] = {
        [&] {
            r.SetLocalEulerAngles({0, 90, 0});
        },
        [&] {
            m.SetRotation(Transform::EulerToQuat({30, 0, 0}));
        },
        [&] { m.SetParent(&o, false); },
        [&] {
            r.SetLocalEulerAngles({0, 10, 0});
        },
        [&] {
            o.Rotate({0, 0, 15}, true);
        },
        [&] { m.SetParent(&r, true); },
        [&] { l.SetParent(nullptr); },
        [&] { l.SetParent(&o, false); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        for (const Transform* t : {&r, &m, &l, &o}) {
            const glm::quat fresh = ChainRotation(*t);
            EXPECT_EQ(t->Rotation(), fresh) << t->Name();
            EXPECT_EQ(t->Rotation(), fresh) << t->Name() << " read again";
        }
    }
}

TEST(Transform, InstantiatedBelowAParentIsPlacedByIt) {
    Engine engine;
    GameObject& original = engine.CreateObject("original");
    engine.CreateObject("part", &original.GetTransform()).GetTransform().SetLocalPosition({0, 0, 1});
    original.GetTransform().SetLocalPosition({1, 0, 0});
    ExpectNear(original.GetTransform().GetChild(0)->Position(), {1, 0, 1});
    GameObject& holder = engine.CreateObject("holder");
    holder.GetTransform().SetLocalPosition({0, 5, 0});
    ExpectNear(holder.GetTransform().Position(), {0, 5, 0});

    GameObject& local = engine.Instantiate(original, &holder.GetTransform(), false);
    ExpectNear(local.GetTransform().GetChild(0)->Position(), {1, 5, 1});
    GameObject& world = engine.Instantiate(original, &holder.GetTransform(), true);
    ExpectNear(world.GetTransform().GetChild(0)->Position(), {1, 0, 1});
    holder.GetTransform().SetLocalPosition({0, 6, 0});
    ExpectNear(local.GetTransform().GetChild(0)->Position(), {1, 6, 1});
    ExpectNear(world.GetTransform().GetChild(0)->Position(), {1, 1, 1});
}
