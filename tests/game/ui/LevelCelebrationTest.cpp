// A finished building level gets its moment in the main scene: the line names the building and
// its new level, and the moment is over within two seconds; a tap during it goes through.
#include "game/ui/LevelCelebration.hpp"

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/core/GameManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/game/resources/UnitFixtures.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <vector>

using Morlun::GameData::Loader::DataLoader;

TEST(LevelCelebration, NamesTheLevelAndIsGoneWithinTwoSecondsTakingNoTap) {
    // The wording needs no scene, so it is checked before one is loaded.
    EXPECT_EQ(Game::UI::LevelCelebration::LineFor("Tower", 3), "Tower level 3!");

    // The loader's state outlives a single test, so it is reset before the scene loads and again
    // at the end.
    DataLoader::ResetForTests();
    RegisterAllComponents();
    Platform::Testing::TestWorld world;
    Platform::Engine& engine = world.GetEngine();
    // The store is installed before the scene loads, so stored values come from this world's own
    // data folder.
    Platform::PrefsStore::Install(engine, world.DataDir());
    Platform::LoadSceneFile(engine, Platform::Testing::SourcePath("assets/scenes/main.json"));
    auto* game = engine.FindObjectOfType<GameManager>();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(world.RunUntil([game] { return game->Initialized(); }, 30));
    auto* celebration = engine.FindObjectOfType<Game::UI::LevelCelebration>();
    ASSERT_NE(celebration, nullptr);
    ASSERT_FALSE(celebration->Playing());

    BaseBuilding* axe = nullptr;
    for (BuildingHandler& handler : engine.FindObjectOfType<BuildingsManager>()->Buildings())
        if (handler.Building() && handler.Building()->Name() == "Axe") axe = handler.Building();
    ASSERT_NE(axe, nullptr);
    axe->StartBuild();
    // Everything the level needs, brought as workers would bring it.
    for (const auto& requirement : std::vector(axe->RequiredResources()))
        for (int i = requirement->DeliveredCount() + requirement->BookedIn(); i < requirement->MaxCapacity(); ++i) {
            // One position is booked for each unit just before it is handed over. The loop starts
            // at what is already delivered or booked, so with a capacity of 5, 1 delivered and 1
            // booked, it brings 3 units.
            requirement->BookPositionsCount(1);
            axe->BuildingSetResource(UnitFixtures::MakeUnit(requirement->GetResourceType()));
        }
    // Stops as soon as the level reads 1, so the celebration is seen at its start and the two
    // seconds below are counted from there.
    ASSERT_TRUE(world.RunUntil([axe] { return axe->BuildingLevel() == 1; }, 30 * 120));
    ASSERT_TRUE(celebration->Playing());
    ASSERT_NE(celebration->line.Get(), nullptr);
    EXPECT_EQ(celebration->line->text, "Axe level 1!");
    ASSERT_TRUE(celebration->panel->ActiveInHierarchy());

    // Nothing of it takes a tap: whatever lies under its centre gets it.
    engine.Service<Platform::UiSystem>().Layout();
    // Read after the Layout call above, so the rectangle matches the line's present text and
    // place.
    const glm::vec2 centre =
        celebration->line->GetGameObject().GetComponent<Platform::RectTransform>()->PixelRect().Center();
    if (const Platform::Graphic* hit = engine.Service<Platform::UiSystem>().Raycast(centre)) {
        // The hit may be a graphic nested deep inside the celebration, so each ancestor is
        // compared as well as the hit object. No hit at all also passes, as nothing took the tap.
        for (const Platform::Transform* at = &hit->GetTransform(); at; at = at->Parent()) {
            EXPECT_NE(&at->GetGameObject(), &celebration->GetGameObject()) << "the celebration takes taps";
        }
    }

    world.RunFor(2.0);
    EXPECT_FALSE(celebration->Playing());
    // ActiveSelf shows that the panel itself was switched off; ActiveInHierarchy, used above,
    // would also be false under an inactive parent.
    EXPECT_FALSE(celebration->panel->ActiveSelf());
    DataLoader::ResetForTests();
}
