// An airdrop called in from the panel lands as a pile of fifty units in the world, and a worker
// carries them from the pile into a storage. The panel and the shop come from scene text, wired
// to the resource manager as the reward controller wires them.
#include "game/metagame/AirdropController.hpp"
#include "game/metagame/ResourceShop.hpp"
#include "game/monetization/IAPManager.hpp"
#include "game/people/instructions/FillStoragesInstruction.hpp"
#include "game/resources/ResourceContainer.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "platform/ui/Button.hpp"
#include "tests/game/people/WorkerTestWorld.hpp"

#include <gtest/gtest.h>

using namespace Platform;
using namespace WorkerFixtures;

namespace {

// No trees: every unit a worker brings has to come from the pile.
const char* kScene = R"({
  "templates": [
    { "name": "W", "components": [ { "type": "BaseResource", "resourceType": "Wood" } ] },
    { "name": "R", "components": [ { "type": "BaseResource", "resourceType": "Rock" } ] },
    { "name": "Pile", "components": [ { "type": "ResourceContainer", "resourcesTemplates": ["W", "R"],
        "resourcePosition": "Pile/Point", "flyTime": 4 } ], "children": [ { "name": "Point" } ] } ],
  "objects": [
    { "name": "Level0", "components": [ { "type": "WorldLevelResources" } ] },
    { "name": "Landing", "position": [0, 0, 0] },
    { "name": "Resources", "components": [ { "type": "GameResourceManager", "worldLevelResources": ["Level0"],
        "resourceContainerTemplate": "Pile", "rewardResourcePosition": "Landing",
        "rewardResourceSpawnArea": [5, 0, 3] } ] },
    { "name": "Airdrops", "components": [ { "type": "AirdropController",
        "openButton": "Airdrops/Open:Button",
        "resourceButtons": [ { "button": "Airdrops/Wood:Button", "resourceType": "Wood" },
                             { "button": "Airdrops/Rock:Button", "resourceType": "Rock" } ] } ],
      "children": [ { "name": "Open", "components": [ { "type": "Button" } ] },
                    { "name": "Wood", "components": [ { "type": "Button" } ] },
                    { "name": "Rock", "components": [ { "type": "Button" } ] } ] },
    { "name": "Shop", "components": [ { "type": "ResourceShop", "airdropController": "Airdrops" } ] },
    { "name": "Store", "components": [ { "type": "IAPManager" } ] } ] })";

struct AirdropPileTest : WorkerTestWorld {
    Event<int> onUpgradeTower;
    GameResourceManager* resources = nullptr;
    AirdropController* airdrops = nullptr;

    void SetUp() override {
        StartWorld(1);
        Load(kScene);
        resources = &Get<GameResourceManager>("Resources");
        resources->Init(onUpgradeTower, Morlun::GameData::Loader::DataLoader::WorldDataHandler());
        airdrops = &Get<AirdropController>("Airdrops");
        IAPManager& store = Get<IAPManager>("Store");
        ResourceShop& shop = Get<ResourceShop>("Shop");
        shop.Init(store);
        shop.OnCallResourcePack.Add([this](ResourceType type) { resources->CreateResourceContainers(type); });
        store.OnBuyResourceBox.Invoke(3);  // as a completed purchase of a pack of three
    }
    void Tap(const std::string& path) { Get<Button>(path).Press(); }
    int UnitsInPiles() const {
        int units = 0;
        for (const auto& pile : resources->CurrentResourceContainers())
            units += static_cast<int>(pile->CreatedResources().size());
        return units;
    }
};

TEST_F(AirdropPileTest, OneAirdropPerCallLandsAPileThatAWorkerCarriesIntoAStorage) {
    ASSERT_EQ(airdrops->AwailableAirDrops(), 3);
    Tap("Airdrops/Open");
    Tap("Airdrops/Wood");
    Tap("Airdrops/Wood");  // the panel has shut: no second pile
    EXPECT_EQ(airdrops->AwailableAirDrops(), 2);
    world.RunFor(4.5);  // the pile falls and lands
    ASSERT_EQ(resources->CurrentResourceContainers().size(), 1u);
    ResourceContainer& pile = *resources->CurrentResourceContainers().front();
    EXPECT_EQ(pile.CreatedResources().size(), 50u);
    for (const auto& unit : pile.CreatedResources()) EXPECT_EQ(unit->ResourceType(), ::ResourceType::Wood);

    WoodStorage& storage = MakeWoodStorage("WoodStorage", 8, {0, 0, 6});
    Worker orc = MakeIdleWorker("Orc", {0, 0, 3});
    auto fill = std::make_shared<FillStoragesInstruction>(
        WorkState::None, orc.controller->InstructionBasis(),
        [&storage](const Transform&) -> ResourceStorage* { return storage.IsFill() ? nullptr : &storage; },
        [this](const Transform& at, ResourceType type) { return resources->GetNearestBaseResource(at, type); },
        [this](const Transform& at, ResourceType type) { return resources->GetNearestContiniousResource(at, type); });
    auto done = RunInstruction(orc, fill);
    ASSERT_TRUE(world.RunUntil([&] { return *done; }, 30 * 120));
    EXPECT_EQ(storage.CountFacticalResources(), 8);
    EXPECT_EQ(UnitsInPiles(), 42) << "every stored unit came from the pile";

    // A second airdrop of another type lands and joins the pile that is still there.
    Tap("Airdrops/Open");
    Tap("Airdrops/Rock");
    EXPECT_EQ(airdrops->AwailableAirDrops(), 1);
    world.RunFor(6);
    EXPECT_EQ(UnitsInPiles(), 92);
}

}  // namespace
