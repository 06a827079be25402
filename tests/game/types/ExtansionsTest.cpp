/*
 * Checks the text, float, random and null-tolerant helpers of Extansions, the coloured text of
 * DebugX, and what DestroyedComponent does to a component's fields when its object is destroyed.
 * Most cases compare plain input with output; those that read the log or destroy an object create
 * a TestWorld first. Two of the random cases seed Platform::Random, so a failure there can be
 * repeated. FakeAnimation records the calls it receives, and Shelf copies its final state into a
 * ReleaseProbe that the test can still read once the component is gone.
 */
#include "game/types/Extansions.hpp"

#include "game/types/DebugX.hpp"
#include "game/types/DestroyedComponent.hpp"
#include "platform/scene/Engine.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using Morlun::Types::DebugX;
using Morlun::Types::Extansions;

TEST(ExtansionsTest, ToFormatStringPutsASpaceBeforeEveryGroupOfThreeAndAtTheEnd) {
    struct Case {
        int value;
        const char* text;
    };
    // The closing space belongs to the result, even for 0. The values have first groups of one,
    // two and three digits, and 123456 shows that a full first group gets no space before it.
    const Case cases[] = {
        {0, "0 "},
        {7, "7 "},
        {12, "12 "},
        {123, "123 "},
        {1234, "1 234 "},
        {12345, "12 345 "},
        {123456, "123 456 "},
        {1000000, "1 000 000 "},
        {1234567, "1 234 567 "},
    };
    for (const Case& c : cases) EXPECT_EQ(Extansions::ToFormatString(c.value), c.text) << c.value;
}

TEST(ExtansionsTest, ToFormatFractionGroupsBothSidesWithoutTheClosingSpace) {
    EXPECT_EQ(Extansions::ToFormatFraction(0, 12), "0/12");
    EXPECT_EQ(Extansions::ToFormatFraction(5, 12), "5/12");
    EXPECT_EQ(Extansions::ToFormatFraction(1200, 25000), "1 200/25 000");
}

TEST(DebugXTest, ColorPartWrapsTheMessageInAnUpperCaseHexTag) {
    struct Case {
        std::optional<glm::vec4> color;
        const char* text;
    };
    // Each channel is scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 7F, 0.25 gives
    // 63.75 and so 3F. With no colour the tag is the same grey that 0.5 in all channels would
    // give.
    const Case cases[] = {
        {glm::vec4(1, 0, 0, 1), "<color=#FF0000>hi</color>"},
        {std::nullopt, "<color=#7F7F7F>hi</color>"},
        {DebugX::Green, "<color=#00FF00>hi</color>"},
        {glm::vec4(0.5f, 0.25f, 1.0f, 0.2f), "<color=#7F3FFF>hi</color>"},  // truncated, alpha ignored
        {glm::vec4(0.999f, 0.1f, 0.05f, 1), "<color=#FE190C>hi</color>"},
        {glm::vec4(2.0f, -1.0f, 0.0f, 1), "<color=#FF0000>hi</color>"},  // held to a byte
    };
    for (const Case& c : cases) EXPECT_EQ(DebugX::ColorPart("hi", c.color), c.text);
}

TEST(DebugXTest, ColorMessageWritesNothing) {
    Platform::Testing::TestWorld world;
    DebugX::ColorMessage("SOUND CONTROLLER not initialized!", DebugX::Magenta);
    EXPECT_TRUE(world.Logs().empty());
}

TEST(ExtansionsTest, FloatComparisonsIncludeTheEpsilon) {
    EXPECT_TRUE(Extansions::IsEqFloat(1.0f, 1.0000005f, 1e-6f));
    EXPECT_FALSE(Extansions::IsEqFloat(1.0f, 1.00001f, 1e-6f));
    // As floats, 0.6 - 0.5 comes out slightly above 0.1, so the epsilon needs the extra 1e-7 for
    // this pair to count as equal.
    EXPECT_TRUE(Extansions::IsEqFloat(0.5f, 0.6f, 0.1f + 1e-7f));
    EXPECT_TRUE(Extansions::IsEqZero(-1e-7f, 1e-6f));
    EXPECT_TRUE(Extansions::IsEqZero(0.1f, 0.1f));
    EXPECT_FALSE(Extansions::IsEqZero(-0.2f, 0.1f));
}

TEST(ExtansionsTest, GetRandonElementOfAnEmptyListIsTheEmptyValue) {
    Platform::Testing::TestWorld world;
    // With nothing to pick, the result is an empty Ref or a null shared_ptr, so callers have to
    // check it before use.
    EXPECT_EQ(Extansions::GetRandonElement(std::vector<Platform::Ref<Platform::GameObject>>{}).Get(), nullptr);
    EXPECT_EQ(Extansions::GetRandonElement(std::vector<std::shared_ptr<int>>{}), nullptr);

    std::vector<int> list{4, 5, 6};
    std::vector<int> seen(3, 0);
    // The values 4, 5 and 6 less 4 are the slots 0 to 2 of seen. An even draw gives about 100 hits
    // a slot, so the bound of 50 leaves wide room for chance.
    for (int i = 0; i < 300; ++i) ++seen[static_cast<size_t>(Extansions::GetRandonElement(list) - 4)];
    for (int count : seen) EXPECT_GT(count, 50);  // every index is reachable, none dominates
}

TEST(ExtansionsTest, RandomizeListIsTheInputFollowedByAPermutationOfIt) {
    const std::vector<std::string> input{"a", "b", "c"};
    std::set<std::vector<std::string>> tails;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Platform::Random::InitState(seed);
        std::vector<std::string> result = Extansions::RandomizeList(input);
        ASSERT_EQ(result.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(result.begin(), result.begin() + 3), input);
        std::vector<std::string> tail(result.begin() + 3, result.end());
        // A sorted copy is compared, so tail keeps its drawn order for the set below. Because
        // input is already in order, equality proves that the tail holds the same elements with
        // none lost or doubled.
        std::vector<std::string> sorted = tail;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, input);
        tails.insert(tail);
    }
    EXPECT_EQ(input, (std::vector<std::string>{"a", "b", "c"}));
    // Three elements have six orders, and the 40 seeds must produce at least four of them.
    EXPECT_GT(tails.size(), 3u);  // the second half really is shuffled
    EXPECT_TRUE(Extansions::RandomizeList(std::vector<int>{}).empty());
}

TEST(ExtansionsTest, GetRandomPositionInsideStaysInTheBoxFacesIncluded) {
    Platform::Random::InitState(3);
    // The size is the full extent, centred on the point: x spans 10 - 2 to 10 + 2 and z spans 4 -
    // 0.5 to 4 + 0.5. The zero height leaves y fixed at -2.
    glm::vec3 center(10, -2, 4), size(4, 0, 1);
    for (int i = 0; i < 200; ++i) {
        glm::vec3 p = Extansions::GetRandomPositionInside(center, size);
        EXPECT_GE(p.x, 8.0f);
        EXPECT_LE(p.x, 12.0f);
        EXPECT_FLOAT_EQ(p.y, -2.0f);
        EXPECT_GE(p.z, 3.5f);
        EXPECT_LE(p.z, 4.5f);
    }
}

namespace {

// The Safe helpers accept this type because they are templates over the component; it offers the
// member functions they call and logs each call with its argument, in order.
struct FakeAnimation {
    std::vector<std::string> calls;
    void Play() { calls.push_back("Play"); }
    void Play(const std::string& clip) { calls.push_back("Play " + clip); }
    void SetTrigger(const std::string& trigger) { calls.push_back("Trigger " + trigger); }
};

}  // namespace

TEST(ExtansionsTest, SafeCallsReachPresentComponentsAndSkipMissingOnes) {
    // The pointer is typed so that the template argument can be deduced. These four calls pass
    // simply by returning without touching the null object.
    FakeAnimation* missing = nullptr;
    Extansions::SafePlay(missing);
    Extansions::SafeAnimationPlay(missing);
    Extansions::SafeAnimationPlay(missing, "ShowTable");
    Extansions::SafeAnimatorTrigger(missing, "Chop");

    FakeAnimation present;
    Extansions::SafePlay(&present);
    Extansions::SafeAnimationPlay(&present, "ShowTable");
    Extansions::SafeAnimatorTrigger(&present, "Chop");
    EXPECT_EQ(present.calls, (std::vector<std::string>{"Play", "Play ShowTable", "Trigger Chop"}));
}

namespace {

// The starting values are the opposite of what the test expects, so a release that never ran
// cannot pass as a good one.
struct ReleaseProbe {
    bool destroyed = false;
    size_t items = 99, names = 99;
    bool owner = true, shared = true, callback = true;
    int level = 0;
};

// Holds one field of each kind that can be released (containers, a Ref, a shared_ptr, a callback)
// beside a plain int, and reports their state at the end of its own destruction.
class Shelf : public Platform::ComponentBase<Shelf, Morlun::Types::DestroyedComponent> {
public:
    // Not listed in DeclareReleasedFields, since OnDestroy still writes through it after the
    // release.
    std::shared_ptr<ReleaseProbe> probe;
    std::vector<int> items{1, 2, 3};
    std::map<std::string, int> names{{"a", 1}};
    Platform::Ref<Platform::GameObject> owner;
    std::shared_ptr<int> shared = std::make_shared<int>(5);
    std::function<void()> callback = [] {};
    int level = 7;

    void OnDestroy() override {
        // The base call does the release, so it has to come before the snapshot; taken earlier,
        // the probe would show three items and a live callback.
        DestroyedComponent::OnDestroy();
        *probe = ReleaseProbe{true,
                              items.size(),
                              names.size(),
                              static_cast<bool>(owner),
                              static_cast<bool>(shared),
                              static_cast<bool>(callback),
                              level};
    }

protected:
    // Only the fields named here are emptied. level is left out, which is why the probe still
    // reads 7.
    void DeclareReleasedFields(Releaser& releaser) override { releaser.Release(items, names, owner, shared, callback); }
};

}  // namespace

TEST(DestroyedComponentTest, DestructionEmptiesDeclaredContainersAndReferencesAndKeepsPlainValues) {
    Platform::Testing::TestWorld world;
    Platform::GameObject& other = Platform::GameObject::Create("Other");
    Platform::GameObject& object = Platform::GameObject::Create("Shelf");
    Shelf& shelf = object.AddComponent<Shelf>();
    shelf.probe = std::make_shared<ReleaseProbe>();
    shelf.owner = &other;
    std::weak_ptr<int> shared = shelf.shared;
    // Shares ownership of the probe, so it outlives the component. The shelf reference must not be
    // used after the Step below.
    auto probe = shelf.probe;

    Platform::Destroy(object);
    world.Step();

    EXPECT_TRUE(probe->destroyed);
    EXPECT_EQ(probe->items, 0u);
    EXPECT_EQ(probe->names, 0u);
    EXPECT_FALSE(probe->owner);
    EXPECT_FALSE(probe->shared);
    EXPECT_FALSE(probe->callback);
    EXPECT_EQ(probe->level, 7);
    // The component held the only strong reference, so expiry shows that it was really dropped.
    // Releasing owner, by contrast, leaves the object it pointed to alive.
    EXPECT_TRUE(shared.expired());
    EXPECT_TRUE(other.IsAlive());
}
