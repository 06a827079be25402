// The main scene's start: once the save files are loaded the managers are initialised in their
// fixed order, the subscriptions follow, and the developer menu comes last; with its default the
// analytics sender then keeps every event back.
#include "game/core/GameManager.hpp"
#include "game/monetization/AttributionEventSender.hpp"
#include "game/persistence/DataLoader.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Morlun::GameData::Loader::DataLoader;

TEST(GameManagerStartupTest, ManagersStartInTheirOrderAndTheDeveloperMenuLast) {
    DataLoader::ResetForTests();
    RegisterAllComponents();
    Platform::Testing::TestWorld world;
    Platform::PrefsStore::Install(world.GetEngine(), world.DataDir());
    Platform::LoadSceneFile(world.GetEngine(), Platform::Testing::SourcePath("assets/scenes/main.json"));
    GameManager* game = world.GetEngine().FindObjectOfType<GameManager>();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(world.RunUntil([game] { return game->Initialized(); }, 30));

    std::vector<std::string> steps;
    const std::string prefix = "GameManager: initialised ";
    for (const std::string& line : world.Lines(Platform::LogLevel::Info))
        if (line.rfind(prefix, 0) == 0) steps.push_back(line.substr(prefix.size()));
    EXPECT_EQ(steps, (std::vector<std::string>{"buildings manager", "resource manager", "workers manager",
                                               "main canvas", "camera", "subscriptions", "developer menu"}));
    auto* sender = world.GetEngine().FindObjectOfType<Morlun::Analytics::AttributionEventSender>();
    ASSERT_NE(sender, nullptr);
    EXPECT_TRUE(sender->isTest);
    DataLoader::ResetForTests();
}
