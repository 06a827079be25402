// The main scene's game manager turns completed building levels into progress events and
// interstitial tries.
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/buildings/UpgradeWork.hpp"
#include "game/core/GameManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/resources/BaseResource.hpp"
#include "MonetizationFixture.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/game/AllComponents.hpp"

#include <gtest/gtest.h>

using Morlun::GameData::Loader::DataLoader;
using namespace MonetizationTesting;

namespace {

// Start has to run before BuildLevel and before gameManager or manager is read, because it loads
// the scene and looks both up. IsTest is static state that outlives the fixture, so TearDown
// clears it even when a failed assertion left it on.
class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterAllComponents(); }
    void TearDown() override {
        DataLoader::ResetForTests();
        GameManagerState::IsTest = false;
    }
    void Start(const std::function<void()>& beforeLoad) {
        Platform::PrefsStore::Install(world.GetEngine(), world.DataDir());
        // The callback runs between installing the preference store and loading the scene: it
        // writes through PrefsStore::Current(), and its values must be in place before the game's
        // components wake and read them.
        beforeLoad();
        Platform::LoadSceneFile(world.GetEngine(), Platform::Testing::SourcePath("assets/scenes/main.json"));
        gameManager = world.GetEngine().FindObjectOfType<GameManager>();
        ASSERT_NE(gameManager, nullptr);
        ASSERT_TRUE(world.RunUntil([this] { return gameManager->Initialized(); }, 30));
        manager = world.GetEngine().FindObjectOfType<BuildingsManager>();
        ASSERT_NE(manager, nullptr);
    }
    // The enum's numeric value is the index into names, so the array must keep the order of
    // ResourceType: value 2, for example, instantiates the OreUnit template.
    BaseResource& Unit(ResourceType type) {
        const char* names[] = {"WoodUnit", "RockUnit", "OreUnit", "MetalUnit", "EatUnit"};
        Platform::GameObject* unitTemplate = world.GetEngine().FindTemplate(names[static_cast<int>(type)]);
        return *world.GetEngine().Instantiate(*unitTemplate).GetComponent<BaseResource>();
    }
    void BuildLevel(BuildingHandler& handler) {
        // The target is fixed before any unit arrives, so the wait below compares against a
        // constant: a building at level 0 waits for level 1.
        const int target = handler.Building()->BuildingLevel() + 1;
        GameManagerState::IsTest = true;
        handler.SelectToBuilding();
        // The loop walks a copy of the list, so it stays valid even if the building changes its
        // own requirements while units are handed in.
        for (const auto& requirement : std::vector(handler.Building()->RequiredResources())) {
            // The whole capacity is booked before the first unit is delivered, and then exactly
            // that many units follow: a capacity of 3 books 3 places and hands over 3 units.
            requirement->BookPositionsCount(requirement->MaxCapacity());
            for (int i = 0; i < requirement->MaxCapacity(); ++i)
                handler.Building()->BuildingSetResource(Unit(requirement->GetResourceType()));
        }
        ASSERT_TRUE(world.RunUntil([&] { return handler.Building()->BuildingLevel() == target; }, 400));
        GameManagerState::IsTest = false;
        world.Step(2);
    }

    Platform::Testing::TestWorld world;
    GameManager* gameManager = nullptr;
    BuildingsManager* manager = nullptr;
};

TEST_F(GameFlowTest, ACompletedLevelSendsProgressAndTriesAnInterstitialButAnUpgradeBuildingDoesNot) {
    Morlun::Analytics::AnalitycData played;  // past the ten minutes without ads
    // 20 * 60 is 1200 seconds, which agrees with the 20 in LastReportedMinutes and with the time
    // of "20" expected in the last progress event.
    played.TotalTimeStorage = 20 * 60;
    played.LastReportedMinutes = 20;
    played.SessionsNum = 1;
    played.FirstRunDate = 1;
    Start([&] {
        Platform::PrefsStore::Current().SetString("AnalitycTimer", nlohmann::json(played).dump());
        // A tester has let the events out (the developer menu keeps them back by default).
        Platform::PrefsStore::Current().SetInt("Cheat.Analytics", 0);
    });
    world.RunFor(3);  // the ad network starts and loads
    auto* network = dynamic_cast<Platform::Sdk::LocalAdsService*>(&Platform::Sdk::AdsService::Current());
    ASSERT_NE(network, nullptr);

    BuildingHandler* plain = nullptr;
    BuildingHandler* upgrade = nullptr;
    // The loop variable is a reference because its address is kept for later; a copy would leave
    // both pointers dangling. The first match of each kind wins, and placeholders are passed over
    // for the plain building.
    for (BuildingHandler& handler : manager->Buildings()) {
        bool isUpgrade = dynamic_cast<UpgradeWork*>(handler.Building()) != nullptr;
        if (isUpgrade && !upgrade) upgrade = &handler;
        if (!isUpgrade && !plain && !handler.Building()->isPlaceholder) plain = &handler;
    }
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(upgrade, nullptr);

    // An upgrade building's level is not reported as a building: its upgrade reports itself
    // ("Upgrade_" and the upgrade's name), and that report is what may show an interstitial.
    BuildLevel(*upgrade);
    auto afterUpgrade = LinesNamed(world, "progress");
    ASSERT_EQ(afterUpgrade.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so a result of 0 means that the
    // name has this prefix.
    EXPECT_EQ(afterUpgrade[0]["parameters"]["place_name"].get<std::string>().rfind("Upgrade_", 0), 0u)
        << afterUpgrade[0].dump();
    // The state is saved now because an ad shown here may be over once the second building is
    // finished. The last check accepts an ad after either level.
    const bool shownAfterUpgrade = network->AdShowing();

    BuildLevel(*plain);
    auto progress = LinesNamed(world, "progress");
    ASSERT_EQ(progress.size(), 2u);
    // The level is read after BuildLevel, so the expected name carries the level just reached: a
    // building raised from 0 to 1 ends in "_1".
    EXPECT_EQ(progress[1]["parameters"]["place_name"],
              "Build_" + plain->BuildingName() + "_" + std::to_string(plain->Building()->BuildingLevel()));
    EXPECT_EQ(progress[1]["parameters"]["status"], "win");
    EXPECT_EQ(progress[1]["parameters"]["time"], "20");
    EXPECT_TRUE(shownAfterUpgrade || network->AdShowing()) << "an interstitial followed the progress";
}

}  // namespace
