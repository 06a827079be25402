/*
 * Checks what a clone of an object tree takes over from its original. Values listed in a
 * component's Fields are copied, and references among them that point into the tree are redirected
 * to the matching part of the clone, while references leading outside stay as they are. Members
 * left out of Fields start fresh. Each test builds a tree, clones it with Instantiate and compares
 * the two, using Awake counters to see when the clone's components wake.
 */
#include "platform/scene/Engine.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;
using Platform::Testing::TestWorld;

// Has one member in Fields and one outside it, so a clone shows both treatments: value is carried
// over, awakeCount starts at 0 and goes up when the clone wakes.
struct Part : ComponentBase<Part> {
    int value = 0;
    template <typename V>
    void Fields(V& v) {
        v("value", value);
    }
    void Awake() override { ++awakeCount; }
    int awakeCount = 0;  // runtime state
};

// A plain record inside a component's fields.
struct Link {
    Ref<Part> part;
    Ref<Transform> at;
    // Makes the two references visible to whoever visits a Holder's fields, both for a single Link
    // and for those in a vector. A reference missing here would not be redirected.
    template <typename V>
    void Fields(V& v) {
        v("part", part);
        v("at", at);
    }
};

// Holds references in each position the tests cover: directly, in a vector, inside a record and
// inside a vector of records.
struct Holder : ComponentBase<Holder> {
    Ref<Transform> anchor;
    Ref<Part> part;
    Ref<GameObject> outside;
    std::vector<Ref<Part>> parts;
    std::vector<Link> links;
    Link main;
    template <typename V>
    void Fields(V& v) {
        v("anchor", anchor);
        v("part", part);
        v("outside", outside);
        v("parts", parts);
        v("links", links);
        v("main", main);
    }
    // Records whether the reference was already set when Awake ran, so a clone that woke before
    // its fields were filled would show false.
    void Awake() override { sawPartOnAwake = static_cast<bool>(part); }
    bool sawPartOnAwake = false;
    std::vector<Ref<Part>> seen;  // runtime state
};

TEST(Instantiate, ClonesHierarchyComponentsAndRedirectsInnerReferences) {
    TestWorld world;
    Engine& engine = world.GetEngine();
    GameObject& outside = GameObject::Create("outside");

    GameObject& templ = engine.CreateTemplate("Building");
    // Being created under the template makes this object part of it, so its component does not
    // wake either.
    GameObject& anchor = GameObject::Create("Anchor", &templ.GetTransform());
    anchor.GetTransform().SetLocalPosition({0, 2, 0});
    Part& part = anchor.AddComponent<Part>();
    part.value = 7;
    Holder& holder = templ.AddComponent<Holder>();
    holder.anchor = anchor.GetTransform();
    holder.part = part;
    // The same part twice: both entries must end up at the one cloned part, not at two.
    holder.parts = {part, part};
    holder.outside = outside;
    EXPECT_EQ(part.awakeCount, 0);  // templates never wake

    // glm::quat takes w first, so this is the identity rotation. The anchor's local (0, 2, 0) then
    // ends up at world (5, 2, 0).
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

    // Cloning through a component copies its whole object and returns the matching component of
    // the new one. The clone keeps the object's name without a suffix.
    Holder& typed = engine.Instantiate(holder);
    EXPECT_NE(&typed, h);
    EXPECT_EQ(typed.GetGameObject().Name(), "Building");
}

// References reach a clone by copy-assignment (every field is assigned into a new component)
// and inside records and long lists, whose elements move as the lists grow; each must point into
// the clone afterwards, and none may write through a stale address (run under AddressSanitizer).
TEST(Instantiate, RedirectsReferencesHoweverTheyAreCopied) {
    TestWorld world;
    Engine& engine = world.GetEngine();
    GameObject& templ = engine.CreateTemplate("Yard");
    std::vector<Part*> partsOfTemplate;
    for (int i = 0; i < 40; ++i) {
        GameObject& child = GameObject::Create("P" + std::to_string(i), &templ.GetTransform());
        partsOfTemplate.push_back(&child.AddComponent<Part>());
        // A different value per part lets the loop below tell a reference to the wrong clone from
        // the right one.
        partsOfTemplate.back()->value = i;
    }
    Holder& holder = templ.AddComponent<Holder>();
    for (Part* p : partsOfTemplate) {
        holder.parts.push_back(*p);  // grows: earlier elements move
        Link link;
        link.part = *p;  // copy-assigned
        link.at = p->GetTransform();
        holder.links.push_back(link);
    }
    holder.main.part = *partsOfTemplate[3];
    // Filled while it belongs to no component, then copied into the field, so the field's content
    // comes from a reference that lived elsewhere.
    Ref<Part> assigned;
    assigned = *partsOfTemplate[5];
    holder.part = assigned;

    GameObject& clone = engine.Instantiate(templ);
    Holder* h = clone.GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->parts.size(), 40u);
    ASSERT_EQ(h->links.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        Transform* child = clone.GetTransform().Find("P" + std::to_string(i));
        ASSERT_NE(child, nullptr);
        Part* clonedPart = child->GetGameObject().GetComponent<Part>();
        EXPECT_EQ(h->parts[static_cast<size_t>(i)].Get(), clonedPart) << i;
        EXPECT_EQ(h->links[static_cast<size_t>(i)].part.Get(), clonedPart) << i;
        EXPECT_EQ(h->links[static_cast<size_t>(i)].at.Get(), child) << i;
        EXPECT_EQ(clonedPart->value, i);
    }
    EXPECT_EQ(h->main.part->GetGameObject().Name(), "P3");
    // The name alone would also match the template's own part, so the address has to differ as
    // well.
    EXPECT_NE(h->main.part.Get(), partsOfTemplate[3]);
    EXPECT_EQ(h->part->GetGameObject().Name(), "P5");
    EXPECT_NE(h->part.Get(), partsOfTemplate[5]);
    // The template keeps its own references.
    EXPECT_EQ(holder.parts[0].Get(), partsOfTemplate[0]);
    EXPECT_EQ(holder.links[39].part.Get(), partsOfTemplate[39]);

    // A clone of the clone (moved lists and all) redirects once more.
    GameObject& second = engine.Instantiate(clone);
    Holder* h2 = second.GetComponent<Holder>();
    EXPECT_EQ(h2->parts[7].Get(), second.GetTransform().Find("P7")->GetGameObject().GetComponent<Part>());
}

TEST(Instantiate, RuntimeStateStartsFreshAndEnabledIsKept) {
    TestWorld world;
    Engine& engine = world.GetEngine();
    GameObject& templ = engine.CreateTemplate("T");
    Holder& holder = templ.AddComponent<Holder>();
    Part& part = templ.AddComponent<Part>();
    // Neither 5 nor 6 may turn up in the clone: the count is not copied, so its single Awake
    // brings it to 1.
    part.awakeCount = 5;
    // A disabled component still wakes with its active object, which is why the clone shows one
    // Awake although it stays disabled.
    part.SetEnabled(false);
    holder.seen.emplace_back(part);
    GameObject& clone = engine.Instantiate(templ);
    EXPECT_TRUE(clone.GetComponent<Holder>()->seen.empty());
    EXPECT_EQ(clone.GetComponent<Part>()->awakeCount, 1);
    EXPECT_FALSE(clone.GetComponent<Part>()->Enabled());
}

TEST(Instantiate, CloneOfInactiveTemplateStaysAsleep) {
    TestWorld world;
    GameObject& templ = world.GetEngine().CreateTemplate("T");
    templ.AddComponent<Part>();
    // The clone takes over the inactive state, and its Awake is put off until SetActive(true)
    // below, then runs once.
    templ.SetActive(false);
    GameObject& clone = Instantiate(templ);
    EXPECT_EQ(clone.GetComponent<Part>()->awakeCount, 0);
    clone.SetActive(true);
    EXPECT_EQ(clone.GetComponent<Part>()->awakeCount, 1);
}

}  // namespace
