/*
 * Checks when a component's callbacks run, when destruction takes effect, how objects are found
 * and which changes move a tree's version. Recorder components append "tag.callback" lines to the
 * fixture's event list through a global pointer, and the tests compare that list with the exact
 * sequence expected. GameObject::Create and AddComponent act at once, while Start, the updates and
 * destruction wait for TestWorld::Step, so where the steps stand among the checks is part of what
 * is tested.
 */
#include "platform/scene/Engine.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using Platform::Testing::TestWorld;

// Points into the running test's fixture. SetUp must have set it before a Recorder is made,
// because Awake already writes through it.
std::vector<std::string>* gEvents = nullptr;

struct Recorder : ComponentBase<Recorder> {
    explicit Recorder(std::string t = "") : tag(std::move(t)) {}
    std::string tag;
    void Note(const char* what) { gEvents->push_back(tag + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
};

struct LifecycleTest : ::testing::Test {
    // Declared before the world, so destroyed after it: a callback that runs while the world is
    // torn down still finds a living list.
    std::vector<std::string> events;
    TestWorld world;
    void SetUp() override { gEvents = &events; }
    Recorder& Add(GameObject& o, std::string tag) { return o.AddComponent<Recorder>(std::move(tag)); }
};

TEST_F(LifecycleTest, CallsInTheirOrderOverALife) {
    GameObject& object = GameObject::Create("a");
    Add(object, "a");
    // Both calls come from within AddComponent, before any frame has run; Start waits for the
    // step.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    events.clear();
    object.SetActive(false);
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"a.OnDisable"}));
    events.clear();
    object.SetActive(true);
    // The pause reaches the component during the call, while Destroy adds no event until the step.
    world.GetEngine().SendApplicationPause(true);
    Destroy(object);
    EXPECT_EQ(events, (std::vector<std::string>{"a.OnEnable", "a.Pause"}));
    world.Step();
    // Still updated in the frame of the request; gone at its end.
    EXPECT_EQ(events, (std::vector<std::string>{"a.OnEnable", "a.Pause", "a.Update", "a.LateUpdate", "a.OnDisable",
                                                "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveParentDefersAwakeOfChildren) {
    GameObject& parent = GameObject::Create("p");
    parent.SetActive(false);
    GameObject& child = GameObject::Create("c", &parent.GetTransform());
    Add(child, "c");
    // The child's own flag stays true; its parent alone keeps it inactive, and that is enough to
    // hold back Awake.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(events.empty());
    parent.SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartWaitsForEnable) {
    GameObject& object = GameObject::Create("a");
    Recorder& r = Add(object, "a");
    // Adding the component has already run Awake and OnEnable, so disabling it before the first
    // frame can still hold back Start, but not those two.
    r.SetEnabled(false);
    world.Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    events.clear();
    r.SetEnabled(true);
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredAndReferencesEmptyAfterwards) {
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("c", &parent.GetTransform());
    Recorder& r = Add(child, "c");
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> recorderRef(r);
    // The child's transform and component are watched too, since destroying the parent must take
    // everything below it.
    Ref<Transform> childTransform(child.GetTransform());
    Destroy(parent);
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(recorderRef);
    world.Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(world.GetEngine().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestructionHappensAtTheEndOfTheFrameTheDelayEnds) {
    Time::SetTimeScale(1.0f);
    GameObject& object = GameObject::Create("a");
    Ref<GameObject> ref(object);
    Destroy(object, 0.1);
    world.Step(2);
    // Two frames are about 0.067 s, short of the 0.1 s delay.
    EXPECT_TRUE(ref);
    world.Step();  // 3 × 1/30 s = 0.1 s
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    GameObject& object = GameObject::Create("a");
    Recorder& r = Add(object, "a");
    Destroy(r);
    world.Step();
    // Calling through the object after the step relies on it having outlived its component.
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(events.back(), "a.OnDestroy");
}

struct Spawner : ComponentBase<Spawner> {
    void Update() override {
        // The guard makes one spawn, in the first step; without it each later frame would add
        // another Recorder and its events.
        if (Time::FrameCount() == 1) {
            GameObject& late = GameObject::Create("late");
            late.AddComponent<Recorder>("late");
        }
    }
};

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    GameObject::Create("spawner").AddComponent<Spawner>();
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    events.clear();
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, FindsObjectsByNameAndPath) {
    GameObject& root = GameObject::Create("Root");
    GameObject& a = GameObject::Create("A", &root.GetTransform());
    GameObject& b = GameObject::Create("B", &a.GetTransform());
    EXPECT_EQ(world.GetEngine().Find("Root"), &root);
    EXPECT_EQ(world.GetEngine().Find("Root/A/B"), &b);
    EXPECT_EQ(root.GetTransform().Find("A/B"), &b.GetTransform());
    // FindDeep needs just a name and looks below the direct children, while Find follows a path in
    // which no level may be left out: "Root/B" skips A and finds nothing.
    EXPECT_EQ(root.GetTransform().FindDeep("B"), &b.GetTransform());
    EXPECT_EQ(world.GetEngine().Find("Root/B"), nullptr);
}

}  // namespace

TEST_F(LifecycleTest, GetComponentsIntoAKeptListReplacesItsContents) {
    GameObject& object = GameObject::Create("a");
    Recorder& first = Add(object, "first");
    Recorder& second = Add(object, "second");
    GameObject& other = GameObject::Create("b");
    // The list starts with another object's component, so a call that appended instead of
    // replacing would leave "stale" in front.
    std::vector<Recorder*> kept{&Add(other, "stale")};
    object.GetComponents(kept);
    EXPECT_EQ(kept, (std::vector<Recorder*>{&first, &second}));
    EXPECT_EQ(kept, object.GetComponents<Recorder>());
    Destroy(first);
    world.Step();
    object.GetComponents(kept);
    EXPECT_EQ(kept, (std::vector<Recorder*>{&second}));
}

// A change of shape counts for the tree it happens in (both trees when a subtree moves between
// them), and leaves every other tree's version as it was.
TEST_F(LifecycleTest, AChangeOfShapeCountsForItsOwnTreeOnly) {
    Engine& engine = world.GetEngine();
    GameObject& a = GameObject::Create("a");
    GameObject& a1 = GameObject::Create("a1", &a.GetTransform());
    GameObject& b = GameObject::Create("b");
    Recorder& recorder = Add(a1, "a1");
    // Lets the new components have their first frame now, so that it does not fall into a change
    // measured below.
    world.Step();
    struct Change {
        const char* name;
        std::function<void()> apply;
        bool changesA, changesB;
    };
    // The rows run in order on the same objects, and each builds on those before it. After the
    // move a1 belongs to b's tree, which is why destroying it counts for B and not for A.
    const Change changes[] = {
        {"child made", [&] { GameObject::Create("a2", &a1.GetTransform()); }, true, false},
        {"component added", [&] { Add(a1, "more"); }, true, false},
        {"component disabled", [&] { recorder.SetEnabled(false); }, true, false},
        {"deactivated", [&] { a1.SetActive(false); }, true, false},
        {"tagged", [&] { b.SetTag("Player"); }, false, true},
        {"moved to the other tree", [&] { a1.GetTransform().SetParent(&b.GetTransform()); }, true, true},
        {"destroyed",
         [&] {
             // The request alone removes nothing; the step carries it out, so the version is read
             // after the object has gone.
             Destroy(a1);
             world.Step();
         },
         false, true},
        {"made at the root", [&] { GameObject::Create("c"); }, false, false},
        {"a change of no known place", [&] { engine.NoteSceneChange(); }, true, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // The versions are compared for being different, not for growing by one, so a change may
        // count more than once.
        const uint64_t scene = engine.SceneVersion(), treeA = engine.TreeVersion(a), treeB = engine.TreeVersion(b);
        change.apply();
        EXPECT_NE(engine.SceneVersion(), scene);
        EXPECT_EQ(engine.TreeVersion(a) != treeA, change.changesA);
        EXPECT_EQ(engine.TreeVersion(b) != treeB, change.changesB);
    }
}
