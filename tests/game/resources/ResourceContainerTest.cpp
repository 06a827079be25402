/*
 * Follows a pile of resources from Init through landing, claiming, pick-up, merging and removal.
 * RemoveResource claims a unit, which moves it from the created list to the waiting list, and the
 * later pick-up fires the unit's OnTake, which makes the pile refresh its counter and drop the
 * unit. The counter therefore lags behind the claims, and the pile outlives its last claim until
 * that unit has been picked up. MakePile wires a pile by hand, and Init has to follow before the
 * pile holds units.
 */
#include "game/resources/ResourceContainer.hpp"

#include "game/resources/BaseResource.hpp"
#include "game/resources/RewardResourceInfoTable.hpp"
#include "tests/game/resources/UnitFixtures.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace Platform;
using Platform::Testing::TestWorld;
using namespace UnitFixtures;

namespace {

// A pile with its point and counter, its units from templates of wood, rock and food.
struct Pile {
    ResourceContainer* container;
    RewardResourceInfoTable* table;
    GameObject* woodRow;
    GameObject* rockRow;
    GameObject* foodRow;
};

// The point and the counter are children of the pile, so they move and disappear with it. All
// references are assigned before the caller runs Init, which needs the templates to create units
// and the table to show their counts. The raw pointers returned stay usable only while the pile
// exists.
Pile MakePile(const std::vector<BaseResource*>& templates) {
    GameObject& object = GameObject::Create("Pile");
    GameObject& point = GameObject::Create("ResourcePoint", &object.GetTransform());
    GameObject& label = GameObject::Create("InfoTable", &object.GetTransform());
    RewardResourceInfoTable& table = label.AddComponent<RewardResourceInfoTable>();
    table.woodHandler = &GameObject::Create("Wood", &label.GetTransform());
    table.rockHandler = &GameObject::Create("Rock", &label.GetTransform());
    table.foodHandler = &GameObject::Create("Food", &label.GetTransform());
    ResourceContainer& container = object.AddComponent<ResourceContainer>();
    for (BaseResource* t : templates) container.resourcesTemplates.emplace_back(t);
    container.resourcePosition = &point.GetTransform();
    container.rewardResourceInfoTable = &table;
    return {&container, &table, table.woodHandler.Get(), table.rockHandler.Get(), table.foodHandler.Get()};
}

// The order matches the three rows of the counter; the Eat type is shown in the row called Food.
std::vector<BaseResource*> Templates() {
    return {&MakeTemplate(ResourceType::Wood), &MakeTemplate(ResourceType::Rock), &MakeTemplate(ResourceType::Eat)};
}

// A worker's back: what a pick-up looks like to the pile.
void PickUp(BaseResource& unit, Transform& back) {
    // The unit raises OnTake inside this call, before its 0.3 s flight, so tests can read the
    // counter without stepping the world.
    unit.SetResourcePosition(back, nullptr, 0, 1, 0.3f);
}

}  // namespace

TEST(ResourceContainer, LandsAfterFlyTimeAndCountsAtPickUpNotAtClaim) {
    TestWorld world;
    Pile pile = MakePile(Templates());
    int grounded = 0;
    pile.container->Init([&grounded](ResourceContainer&) { ++grounded; }, {ResourceCapacity(ResourceType::Wood, 50)});
    EXPECT_EQ(pile.container->ResourceType(), ResourceType::Wood);
    ASSERT_EQ(pile.container->CreatedResources().size(), 50u);
    EXPECT_FALSE(pile.table->GetGameObject().ActiveSelf());
    EXPECT_EQ(pile.table->WoodText(), "50");
    EXPECT_TRUE(pile.woodRow->ActiveSelf());
    EXPECT_FALSE(pile.rockRow->ActiveSelf());
    EXPECT_FALSE(pile.foodRow->ActiveSelf());

    // The two runs bracket the landing: nothing is reported at 3.9 s, and exactly one report has
    // come by 4.1 s.
    world.RunFor(3.9);
    EXPECT_EQ(grounded, 0);
    world.RunFor(0.2);
    EXPECT_EQ(grounded, 1);
    pile.container->StartInfo();
    EXPECT_TRUE(pile.table->GetGameObject().ActiveSelf());

    // Units sit at the pile's point once placed.
    BaseResource& first = *pile.container->CreatedResources()[0];
    EXPECT_EQ(first.GetTransform().Parent(), pile.container->resourcePosition.Get());
    EXPECT_TRUE(Near(first.GetTransform().LocalPosition(), glm::vec3(0.0f)));

    std::vector<BaseResource*> claimed(3);
    for (int i = 0; i < 3; ++i) {
        // A claim removes the unit from the list, so index 0 names a different unit on each pass.
        claimed[i] = pile.container->CreatedResources()[0].Get();
        pile.container->RemoveResource(*claimed[i]);
    }
    pile.container->RemoveResource(*claimed[0]);  // already claimed: ignored
    // Three claims take 50 down to 47, and the repeated claim of the first unit does not take off
    // a fourth.
    EXPECT_EQ(pile.container->CreatedResources().size(), 47u);
    EXPECT_EQ(pile.table->WoodText(), "50");
    Transform& back = GameObject::Create("Back").GetTransform();
    PickUp(*claimed[0], back);
    // The refresh counts the units that are still unclaimed, so one pick-up takes the text from 50
    // straight to 47 and not to 49, although two claimed units are still waiting.
    EXPECT_EQ(pile.table->WoodText(), "47");
    EXPECT_EQ(pile.container->WaitForTakeResources().size(), 2u);
    EXPECT_TRUE(claimed[0]->OnTake.Empty());  // the pile let go of it
}

TEST(ResourceContainer, EmptyAtTheLastClaimAndShrinksAwayAfterTheLastPickUp) {
    TestWorld world;
    Pile pile = MakePile(Templates());
    pile.container->Init(nullptr, {ResourceCapacity(ResourceType::Rock, 2), ResourceCapacity(ResourceType::Eat, 1)});
    EXPECT_EQ(pile.container->ResourceType(), ResourceType::Rock);
    EXPECT_EQ(pile.table->RockText(), "2");
    EXPECT_EQ(pile.table->FoodText(), "1");
    EXPECT_FALSE(pile.woodRow->ActiveSelf());
    world.RunFor(4.1);

    std::vector<BaseResource*> units;
    // The pointers are copied first because RemoveResource changes the very list that is being
    // walked.
    for (const auto& unit : pile.container->CreatedResources()) units.push_back(unit.Get());
    for (BaseResource* unit : units) {
        // With three units the pile is still not empty before the third claim; it becomes empty as
        // soon as that claim is made, with no pick-up needed.
        EXPECT_FALSE(pile.container->IsEmpty());
        pile.container->RemoveResource(*unit);
    }
    EXPECT_TRUE(pile.container->IsEmpty());
    Ref<GameObject> object(&pile.container->GetGameObject());
    Transform& back = GameObject::Create("Back").GetTransform();
    PickUp(*units[0], back);
    PickUp(*units[1], back);
    // Three seconds is well beyond the whole removal sequence, so surviving them shows that the
    // outstanding claim holds the pile back.
    world.RunFor(3.0);
    ASSERT_TRUE(object);  // one unit is still claimed
    // The food unit is claimed but not yet picked up, and the text already says 0 because the
    // earlier pick-ups refreshed all the counts.
    EXPECT_EQ(pile.table->FoodText(), "0");
    EXPECT_FALSE(pile.foodRow->ActiveSelf());

    PickUp(*units[2], back);
    // 0.2 s, then 0.3 s before shrinking for 0.5 s, then gone 0.3 s later.
    world.RunFor(0.45);
    ASSERT_TRUE(object);
    EXPECT_NEAR(object->GetTransform().LocalScale().x, 1.0f, 1e-3f);
    world.RunFor(0.6);
    ASSERT_TRUE(object);
    EXPECT_LT(object->GetTransform().LocalScale().x, 0.01f);
    world.RunFor(0.35);
    EXPECT_FALSE(object);
    for (BaseResource* unit : units) EXPECT_EQ(unit->GetTransform().Parent(), &back);  // picked units live on
}

TEST(ResourceContainer, MergingMovesAvailableUnitsAndPulsesButAnEmptyPileIsOnlyDestroyed) {
    TestWorld world;
    std::vector<BaseResource*> templates = Templates();
    Pile main = MakePile(templates);
    Pile landing = MakePile(templates);
    Pile empty = MakePile(templates);
    main.container->Init(nullptr, {ResourceCapacity(ResourceType::Wood, 3)});
    landing.container->Init(nullptr, {ResourceCapacity(ResourceType::Wood, 4)});
    empty.container->Init(nullptr, {ResourceCapacity(ResourceType::Wood, 1)});
    world.RunFor(4.1);
    BaseResource* lastOfEmpty = empty.container->CreatedResources()[0].Get();
    // The claim alone empties this pile. Its unit is never picked up, yet the merge still treats
    // the pile as having nothing to give.
    empty.container->RemoveResource(*lastOfEmpty);
    ASSERT_TRUE(empty.container->IsEmpty());

    Ref<GameObject> emptyObject(&empty.container->GetGameObject());
    main.container->MergeContainer(*empty.container);
    world.Step(5);
    EXPECT_EQ(main.container->GetTransform().LocalScale(), glm::vec3(1.0f));  // no pulse
    EXPECT_EQ(main.container->CreatedResources().size(), 3u);
    world.RunFor(1.5);
    EXPECT_FALSE(emptyObject);

    Ref<GameObject> landingObject(&landing.container->GetGameObject());
    main.container->MergeContainer(*landing.container);
    // The merge hands over the units at once: 3 + 4 = 7 in both the list and the text, before any
    // step.
    EXPECT_EQ(main.container->CreatedResources().size(), 7u);
    EXPECT_EQ(main.table->WoodText(), "7");
    float peak = 1.0f;
    // The pulse is gone again by the end of the loop, so its largest scale has to be collected
    // step by step.
    for (int i = 0; i < 40; ++i) {
        world.Step();
        peak = std::max(peak, main.container->GetTransform().LocalScale().x);
    }
    EXPECT_GT(peak, 1.2f);
    EXPECT_NEAR(main.container->GetTransform().LocalScale().x, 1.0f, 1e-3f);  // out and back
    world.RunFor(1.5);
    EXPECT_FALSE(landingObject);
    for (const auto& unit : main.container->CreatedResources()) {
        ASSERT_TRUE(unit);  // the moved units survived the other pile
        // The new parent is what saves the moved units, since children of the old pile would be
        // destroyed along with it.
        EXPECT_EQ(unit->GetTransform().Parent(), main.container->resourcePosition.Get());
    }
    // A moved unit's pick-up reaches its new pile.
    BaseResource& moved = *main.container->CreatedResources().back();
    main.container->RemoveResource(moved);
    Transform& back = GameObject::Create("Back").GetTransform();
    PickUp(moved, back);
    EXPECT_EQ(main.table->WoodText(), "6");
}
