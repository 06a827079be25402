// Lookups by type from the per-type lists, and the frame loop calling only the components whose
// type has the per-frame call: the answers a scan of the whole scene would give, kept up to date
// as components come, go, sleep and wake.
#include "platform/scene/Engine.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;
using Platform::Testing::TestWorld;

struct Shape : Component {
    std::string label;
    template <typename V>
    void Fields(V& v) {
        v("label", label);
    }
};
struct Circle : ComponentBase<Circle, Shape> {};
struct Square : ComponentBase<Square, Shape> {};
struct Other : ComponentBase<Other> {};
// An interface that is no component: found by a cross-cast.
struct Named {
    virtual ~Named() = default;
};
struct NamedSquare : ComponentBase<NamedSquare, Shape>, Named {};

template <typename T>
T& Add(const char* label, Transform* parent = nullptr) {
    T& component = GameObject::Create(label, parent).AddComponent<T>();
    component.label = label;
    return component;
}

template <typename T>
std::vector<std::string> Labels(Engine& engine, bool includeInactive = false) {
    std::vector<std::string> labels;
    for (T* shape : engine.FindObjectsOfType<T>(includeInactive)) labels.push_back(shape->label);
    return labels;
}

using Names = std::vector<std::string>;

TEST(ComponentIndex, ListsFollowTheSceneInTheOrderComponentsJoinedIt) {
    TestWorld world;
    Engine& engine = world.GetEngine();
    Add<Circle>("c1");
    Add<Square>("s1");
    GameObject::Create("other").AddComponent<Other>();
    // The first question about a type makes its list from what is there already.
    EXPECT_EQ(Labels<Shape>(engine), (Names{"c1", "s1"}));
    EXPECT_EQ(Labels<Square>(engine), (Names{"s1"}));

    Circle& c2 = Add<Circle>("c2");
    Square& s2 = Add<Square>("s2");
    EXPECT_EQ(Labels<Shape>(engine), (Names{"c1", "s1", "c2", "s2"}));
    EXPECT_EQ(Labels<Circle>(engine), (Names{"c1", "c2"}));  // made after c2 joined

    // Asleep: left out unless asked for, and in its place again when it wakes.
    c2.GetGameObject().SetActive(false);
    s2.SetEnabled(false);
    EXPECT_EQ(Labels<Shape>(engine), (Names{"c1", "s1"}));
    EXPECT_EQ(Labels<Shape>(engine, true), (Names{"c1", "s1", "c2", "s2"}));
    c2.GetGameObject().SetActive(true);
    EXPECT_EQ(engine.FindObjectOfType<Circle>()->label, "c1");
    EXPECT_EQ(engine.FindObjectOfType<Shape>([](const Shape& s) { return s.label == "c2"; }), &c2);

    // An object destroyed with its children, a component destroyed on its own, and one whose
    // object goes later: each leaves the lists when its destruction takes effect.
    Shape& child = Add<Square>("child", &engine.Find("c1")->GetTransform());
    (void)child;
    EXPECT_EQ(Labels<Square>(engine), (Names{"s1", "child"}));
    Destroy(*engine.Find("c1"));
    Destroy(s2);
    EXPECT_EQ(Labels<Shape>(engine, true), (Names{"c1", "s1", "c2", "s2", "child"})) << "until the end of the frame";
    world.Step();
    EXPECT_EQ(Labels<Shape>(engine, true), (Names{"s1", "c2"}));
    EXPECT_EQ(Labels<Square>(engine, true), (Names{"s1"}));
    Destroy(c2.GetGameObject(), 0.5);
    world.RunFor(0.6);
    EXPECT_EQ(Labels<Shape>(engine, true), (Names{"s1"}));
    EXPECT_EQ(engine.FindObjectOfType<Circle>(true), nullptr);
}

TEST(ComponentIndex, ClonesJoinTheListsAndTemplatesStayOut) {
    TestWorld world;
    Engine& engine = world.GetEngine();
    EXPECT_TRUE(Labels<Shape>(engine, true).empty());
    GameObject& original = engine.CreateTemplate("template");
    original.AddComponent<Circle>().label = "clone";
    engine.CreateObject("part", &original.GetTransform()).AddComponent<NamedSquare>().label = "part";
    EXPECT_TRUE(Labels<Shape>(engine, true).empty());
    engine.Instantiate(original);
    engine.Instantiate(original);
    EXPECT_EQ(Labels<Shape>(engine), (Names{"clone", "part", "clone", "part"}));
    EXPECT_EQ(engine.FindObjectsOfType<Named>().size(), 2u);
}

// Which per-frame calls a type has is read from the type; one the frame loop cannot see is
// called anyway.
std::vector<std::string>* gCalls = nullptr;

struct Base : Component {
    void LateUpdate() override { gCalls->push_back("late"); }
};
struct LateFromBase : ComponentBase<LateFromBase, Base> {};
struct PrivateFixed : ComponentBase<PrivateFixed> {
private:
    void FixedUpdate() override { gCalls->push_back("fixed"); }
};
struct UpdateOnly : ComponentBase<UpdateOnly> {
    explicit UpdateOnly(std::string n = "") : name(std::move(n)) {}
    std::string name;
    void Update() override { gCalls->push_back("update " + name); }
};

TEST(ComponentIndex, FrameLoopCallsEveryOverriddenStepInOrder) {
    std::vector<std::string> calls;
    gCalls = &calls;
    TestWorld world(0.02);
    GameObject& a = GameObject::Create("a");
    a.AddComponent<UpdateOnly>("a");
    a.AddComponent<LateFromBase>();
    GameObject::Create("b").AddComponent<PrivateFixed>();
    GameObject::Create("c").AddComponent<UpdateOnly>("c");
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "update a", "update c", "late"}));

    calls.clear();
    a.SetActive(false);
    GameObject& d = GameObject::Create("d");
    d.AddComponent<UpdateOnly>("d");
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "update c", "update d"}));
    gCalls = nullptr;
}

}  // namespace
