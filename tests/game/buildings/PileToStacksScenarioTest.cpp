#include "game/buildings/ResourceCountModule.hpp"
#include "game/buildings/ResourcePosition.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/resources/ResourceContainer.hpp"
#include "game/resources/RewardResourceInfoTable.hpp"
#include "platform/physics/HingeJoint.hpp"
#include "tests/game/resources/UnitFixtures.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Platform;
using Platform::Testing::TestWorld;
using namespace UnitFixtures;

// A reward pile of 50 wood lands; three carriers stack it onto their backs unit by unit, the way
// workers claim and pick up; one carrier unloads into a storage. The pile shrinks away once the
// last unit is picked up.
TEST(PileToStacksScenario, FiftyWoodIntoThreeStacksAndTheEmptyPileGoes) {
    TestWorld world(1.0 / 30.0, 7);
    GameObject& pileObject = GameObject::Create("Pile");
    GameObject& point = GameObject::Create("ResourcePoint", &pileObject.GetTransform());
    GameObject& label = GameObject::Create("InfoTable", &pileObject.GetTransform());
    RewardResourceInfoTable& table = label.AddComponent<RewardResourceInfoTable>();
    ResourceContainer& pile = pileObject.AddComponent<ResourceContainer>();
    pile.resourcesTemplates.emplace_back(&MakeTemplate(ResourceType::Wood, true, 7.0f));
    pile.resourcePosition = &point.GetTransform();
    pile.rewardResourceInfoTable = &table;
    bool landed = false;
    pile.Init(
        [&landed](ResourceContainer& p) {
            landed = true;
            p.StartInfo();
        },
        {ResourceCapacity(ResourceType::Wood, 50)});
    ASSERT_TRUE(world.RunUntil([&landed] { return landed; }, 200));
    EXPECT_EQ(table.WoodText(), "50");

    std::vector<Transform*> backs;
    std::vector<BaseResource*> tops(3, nullptr);
    std::vector<int> heights(3, 0);
    for (int i = 0; i < 3; ++i) {
        GameObject& back = GameObject::Create("Back" + std::to_string(i));
        back.GetTransform().SetPosition({2.0f * (i + 1), 0, 0});
        backs.push_back(&back.GetTransform());
    }
    Ref<GameObject> pileRef(&pileObject);
    int next = 0;
    while (!pile.CreatedResources().empty()) {
        BaseResource& unit = *pile.CreatedResources().front();
        pile.RemoveResource(unit);  // claimed by a carrier
        int carrier = next++ % 3;
        unit.SetResourcePosition(*backs[carrier], tops[carrier], 0.4f, 1, 0.3f).OnComplete([&heights, carrier] {
            ++heights[carrier];
        });
        tops[carrier] = &unit;
        world.Step(4);
    }
    EXPECT_TRUE(pile.IsEmpty());
    world.RunFor(0.4);
    EXPECT_EQ(heights, (std::vector<int>{17, 17, 16}));
    EXPECT_EQ(table.WoodText(), "0");
    EXPECT_FALSE(table.GetGameObject().ActiveSelf());
    world.RunFor(1.0);  // 0.2 + 0.3 + 0.5 s after the last pick-up, plus 0.3 s
    EXPECT_FALSE(pileRef);

    // Each stack is a chain from its base up, every upper unit hanging on the one below.
    for (int carrier = 0; carrier < 3; ++carrier) {
        int count = 0;
        for (BaseResource* unit = tops[carrier]; unit; unit = unit->DownResource()) {
            ++count;
            EXPECT_EQ(unit->GetTransform().Parent(), backs[carrier]);
            if (unit->DownResource()) {
                EXPECT_NE(unit->Joint(), nullptr);
            }
        }
        EXPECT_EQ(count, heights[carrier]);
        EXPECT_NEAR(tops[carrier]->GetTransform().LocalPosition().y, 0.4f * (count - 1), 0.05f);
    }

    // The first carrier unloads from the top into a storage it booked.
    GameObject& storage = GameObject::Create("Storage");
    std::vector<ResourcePosition*> slots;
    for (int i = 0; i < 20; ++i)
        slots.push_back(&GameObject::Create("Slot", &storage.GetTransform()).AddComponent<ResourcePosition>());
    ResourceCountModule module(ResourceType::Wood, slots, 0, 0);
    EXPECT_EQ(module.BookPositionsCount(17, true), 0);
    for (BaseResource* unit = tops[0]; unit;) {
        BaseResource* below = unit->DownResource();
        EXPECT_TRUE(module.SetOnePosition(*unit, false));
        unit = below;
        world.Step(3);
    }
    world.RunFor(0.5);
    EXPECT_EQ(module.BookedIn(), 0);
    EXPECT_EQ(module.CountFacticalResources(), 17);
    EXPECT_EQ(module.CountCanGetResources(), 17);
    EXPECT_EQ(backs[0]->ChildCount(), 0u);
    EXPECT_TRUE(slots[17]->IsEmpty());
}
