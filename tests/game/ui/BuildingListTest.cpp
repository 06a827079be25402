// The building list's entries and blocking, on buildings made in code and entries with just the
// labels they fill in.
#include "game/buildings/BuildingsManager.hpp"
#include "game/ui/BuildingListScreenUI.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Text.hpp"
#include "tests/game/buildings/BuildingFixtures.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <map>

using namespace BuildingFixtures;
using Game::UI::Screen::BuildingListScreenUI;
using Game::UI::Screen::ShopComponent;
using Game::UI::Screen::ShopResourceCost;
using Platform::GameObject;

namespace {

// The label sits on a child object of `parent`, so a template and the labels its fields point at
// form one hierarchy.
Platform::Text& AddText(GameObject& parent, const std::string& name) {
    return GameObject::Create(name, &parent.GetTransform()).AddComponent<Platform::Text>();
}

// A test first calls Building for each building it needs, then MakeList once with their addresses;
// only after that are `manager` and `list` set and Entry usable. The position in the vector given
// to MakeList is the index of the building's handler and of its entry.
struct BuildingListTest : ::testing::Test {
    Platform::Testing::TestWorld world;
    BuildingsManager* manager = nullptr;
    BuildingListScreenUI* list = nullptr;
    // Levels wait here between Building and MakeList, because the manager's own Init starts every
    // building fresh and would leave no trace of a level set earlier.
    std::map<BaseBuilding*, int> startLevels;

    TestBuilding& Building(const std::string& name, std::shared_ptr<BuildLevelsInfoList> levels, int level = 0) {
        TestBuilding& b = GameObject::Create(name).AddComponent<TestBuilding>();
        // The name goes on the level list as well as on the object: another building's requirement
        // refers to the level list, not to the building, and a caption such as "Required Mill lvl
        // 2" has to name it.
        levels->buildingName = name;
        b.buildLevelsInfo = levels;
        startLevels[&b] = level;
        return b;
    }

    void MakeList(const std::vector<BaseBuilding*>& buildings) {
        manager = &GameObject::Create("Buildings").AddComponent<BuildingsManager>();
        for (BaseBuilding* b : buildings) manager->buildings.emplace_back(Platform::Ref<BaseBuilding>(b));
        // Wires the handlers' commands and completions to the manager's events (with no file,
        // every building starts fresh: the levels are given after).
        manager->Init(nullptr);
        // Has to follow manager->Init. The handlers were added in the order of `buildings`, so the
        // same index pairs each handler with its start level.
        for (size_t i = 0; i < buildings.size(); ++i) manager->buildings[i].Init(AtLevel(startLevels[buildings[i]]));

        GameObject& cost = GameObject::Create("Cost");
        ShopResourceCost& line = cost.AddComponent<ShopResourceCost>();
        line.count = &AddText(cost, "Count");
        // The cost line and the entry are only templates, so both are switched off once filled in;
        // the tests look at the entries the list itself holds.
        cost.SetActive(false);

        GameObject& entry = GameObject::Create("Entry");
        ShopComponent& shop = entry.AddComponent<ShopComponent>();
        shop.header = &AddText(entry, "Header");
        shop.currentLevelText = &AddText(entry, "Level");
        shop.buttonsText = &AddText(entry, "Caption");
        shop.block = &GameObject::Create("Block", &entry.GetTransform());
        shop.shopResourceCostTemplate = &line;
        shop.costPosition = &entry.GetTransform();
        entry.SetActive(false);

        GameObject& screen = GameObject::Create("List");
        list = &screen.AddComponent<BuildingListScreenUI>();
        list->shopComponentTemplate = &shop;
        list->contentPosition = &screen.GetTransform();
        // The template and the content position are set before this call, and ShowShopList comes
        // after it, once the list knows the manager. The step that follows gives the scene a frame
        // before a test reads the entries.
        list->Init(*manager);
        list->ShowShopList();
        world.Step();
    }
    // An index with no entry throws from at(), so the test fails there instead of reading past the
    // end.
    ShopComponent& Entry(size_t i) { return *list->ShopComponents().at(i).Get(); }
    static std::string Caption(const ShopComponent& e) { return e.buttonsText->text; }
    static std::string LevelText(const ShopComponent& e) { return e.currentLevelText->text; }
};

}  // namespace

TEST_F(BuildingListTest, EntriesShowLevelCostsCaptionAndTheLastLevelAsMaximum) {
    TestBuilding& fresh = Building("Hut", MakeLevels({{{{ResourceType::Wood, 3}, {ResourceType::Rock, 2}}}}));
    // Mill starts at level 1 of 2, so its entry shows the cost of the second level, and the same
    // level 1 leaves Forge's requirement unmet.
    TestBuilding& upgraded = Building("Mill", MakeLevels({{{{ResourceType::Wood, 1}}}, {{{ResourceType::Ore, 4}}}}), 1);
    // With one level listed, level 1 reached and `unlimited` false there is nothing left to order:
    // the entry reads "lvl:max" and has no cost lines.
    TestBuilding& done = Building("Well", MakeLevels({{{{ResourceType::Wood, 1}}}}, /*unlimited=*/false), 1);
    auto gated = MakeLevels({{{{ResourceType::Wood, 1}}}});
    gated->buildLevelInfos[0].reqiuredBuilding = upgraded.buildLevelsInfo;
    // Forge asks for Mill at level 2 while Mill stands at 1. The entry is blocked and its caption
    // gives the requirement, but its single cost line is still shown.
    gated->buildLevelInfos[0].requiredLevel = 2;
    TestBuilding& waiting = Building("Forge", gated);
    MakeList({&fresh, &upgraded, &done, &waiting});

    struct Case {
        size_t index;
        const char* level;
        const char* caption;
        size_t costs;
        bool usable;
    };
    const Case cases[] = {
        {0, "lvl:0", "Build", 2, true},
        {1, "lvl:1", "Upgrade", 1, true},
        {2, "lvl:max", "Maximum", 0, false},
        {3, "lvl:0", "Required Mill lvl 2", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ShopComponent& e = Entry(c.index);
        EXPECT_EQ(e.GetGameObject().Name(), std::to_string(c.index));
        EXPECT_EQ(LevelText(e), c.level);
        EXPECT_EQ(Caption(e), c.caption);
        EXPECT_EQ(e.LastResourcesCosts().size(), c.costs);
        // The block object covers an entry that cannot be ordered, so it is active exactly when
        // `usable` is false: here for Well and Forge.
        EXPECT_EQ(e.block->ActiveSelf(), !c.usable);
    }
    // Counts as the game writes numbers: digits grouped in threes, a closing space.
    EXPECT_EQ(Entry(0).LastResourcesCosts()[0]->count->text, "3 ");
    EXPECT_EQ(Entry(0).LastResourcesCosts()[1]->count->text, "2 ");
}

TEST_F(BuildingListTest, AnOrderBlocksEveryEntryUntilTheBuildingCanTakeTheNextOrder) {
    TestBuilding& hut = Building("Hut", MakeLevels({{{{ResourceType::Wood, 2}}, 1.0f}}));
    TestBuilding& mill = Building("Mill", MakeLevels({{{{ResourceType::Wood, 2}}, 1.0f}}));
    MakeList({&hut, &mill});
    int starts = 0, completes = 0;
    list->OnStartBuild.Add([&] { ++starts; });
    list->OnCompleteBuild.Add([&] { ++completes; });

    // One tap raises the start event once, closes the list and blocks both entries, including
    // Mill's, which was not tapped.
    Entry(0).ClickShop();
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(list->IsOpen());
    EXPECT_TRUE(Entry(0).IsBlocked() && Entry(1).IsBlocked());
    EXPECT_TRUE(Entry(1).block->ActiveSelf());

    DeliverAll(hut);
    // The wait ends as soon as the level reads 1, which is what lets the next checks catch the
    // building still in CompleteBuilding, before it returns to Idle.
    ASSERT_TRUE(world.RunUntil([&] { return hut.BuildingLevel() == 1; }, 300));
    EXPECT_EQ(completes, 1);
    // The moment right after the completion: the building refuses orders, so the list is still
    // blocked and a tap then cannot be lost.
    ASSERT_EQ(hut.ActiveBuildProccess(), BuildingState::CompleteBuilding);
    EXPECT_TRUE(list->IsBlocked());
    EXPECT_TRUE(Entry(0).block->ActiveSelf());

    ASSERT_TRUE(world.RunUntil([&] { return !list->IsBlocked(); }, 10));
    EXPECT_EQ(hut.ActiveBuildProccess(), BuildingState::Idle);
    // The first tap after the unblock is taken.
    Entry(0).ClickShop();
    // Hut lists one level and already stands at 1, yet the order is accepted: its levels were not
    // made with `unlimited` false as Well's were in the test above. The second start event
    // confirms that the tap counted as a new order.
    EXPECT_EQ(hut.ActiveBuildProccess(), BuildingState::ReadyToBuild);
    EXPECT_EQ(starts, 2);
}
