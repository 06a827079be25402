#include "platform/scene/Engine.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;
using Platform::Testing::TestWorld;

struct Part : ComponentBase<Part> {
    int value = 0;
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
};

struct Holder : ComponentBase<Holder> {
    Ref<Transform> anchor;
    Ref<Part> part;
    Ref<GameObject> outside;
    std::vector<Ref<Part>> parts;
    bool sawPartOnAwake = false;
    void Awake() override { sawPartOnAwake = static_cast<bool>(part); }
};

TEST(Instantiate, ClonesHierarchyComponentsAndRedirectsInnerReferences) {
    TestWorld world;
    Engine& engine = world.GetEngine();
    GameObject& outside = GameObject::Create("outside");

    GameObject& templ = engine.CreateTemplate("Building");
    GameObject& anchor = GameObject::Create("Anchor", &templ.GetTransform());
    anchor.GetTransform().SetLocalPosition({0, 2, 0});
    Part& part = anchor.AddComponent<Part>();
    part.value = 7;
    Holder& holder = templ.AddComponent<Holder>();
    holder.anchor = anchor.GetTransform();
    holder.part = part;
    holder.parts = {part, part};
    holder.outside = outside;
    EXPECT_EQ(part.awakeCount, 0);  // templates never wake

    GameObject& clone = engine.Instantiate(templ, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    Holder* h = clone.GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    Transform* cloneAnchor = clone.GetTransform().Find("Anchor");
    ASSERT_NE(cloneAnchor, nullptr);
    EXPECT_EQ(h->anchor.Get(), cloneAnchor);
    EXPECT_EQ(h->part.Get(), cloneAnchor->GetGameObject().GetComponent<Part>());
    EXPECT_EQ(h->parts[1].Get(), h->part.Get());
    EXPECT_EQ(h->outside.Get(), &outside);  // references out of the template stay
    EXPECT_EQ(h->part->value, 7);
    EXPECT_EQ(h->part->awakeCount, 1);
    EXPECT_TRUE(h->sawPartOnAwake);
    EXPECT_NEAR(cloneAnchor->Position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(cloneAnchor->Position().y, 2.0f, 1e-5f);

    Holder& typed = engine.Instantiate(holder);
    EXPECT_NE(&typed, h);
    EXPECT_EQ(typed.GetGameObject().Name(), "Building");
}

TEST(Instantiate, CloneOfInactiveTemplateStaysAsleep) {
    TestWorld world;
    GameObject& templ = world.GetEngine().CreateTemplate("T");
    templ.AddComponent<Part>();
    templ.SetActive(false);
    GameObject& clone = Instantiate(templ);
    EXPECT_EQ(clone.GetComponent<Part>()->awakeCount, 0);
    clone.SetActive(true);
    EXPECT_EQ(clone.GetComponent<Part>()->awakeCount, 1);
}

}  // namespace
