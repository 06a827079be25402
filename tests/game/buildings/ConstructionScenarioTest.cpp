/*
 * Plays whole constructions on a single building with a table above it and checks the state, the
 * lines, the bars and the table's visibility on the way. Site::Make wires building, table and line
 * template together and initialises the building at level 0. StartBuild then makes one line per
 * requirement and the building waits as ReadyToBuild. Once all units have landed it turns to
 * StartedBuilding, and only then does the build time run. Test mode and the craft speed upgrade
 * each change how long that takes.
 */
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/buildings/TableBuildingProccess.hpp"
#include "game/buildings/TableProccessResourceHandler.hpp"
#include "game/core/GameManagerState.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/types/ResourceIconList.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "tests/game/buildings/BuildingFixtures.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace BuildingFixtures;
using Platform::Testing::TestWorld;

namespace {

// A building with a construction table whose line template has an icon, a counter and a bar.
struct Site {
    TestBuilding* building = nullptr;
    TableBuildingProccess* table = nullptr;
    Platform::Transform* bar = nullptr;

    static Site Make(std::shared_ptr<BuildLevelsInfoList> levels) {
        Site site;
        Platform::GameObject& object = Platform::GameObject::Create("House");
        site.building = &object.AddComponent<TestBuilding>();
        site.building->buildLevelsInfo = std::move(levels);

        Platform::GameObject& tableObject = Platform::GameObject::Create("Table", &object.GetTransform());
        tableObject.GetTransform().SetLocalPosition({0.0f, 3.0f, 0.0f});
        site.table = &tableObject.AddComponent<TableBuildingProccess>();
        // Factors on the build time, indexed by craft speed level: level 0 takes 1.0, level 1
        // takes 0.9, and level 2 or anything above takes 0.8.
        site.table->buildTimeLevels = {1.0f, 0.9f, 0.8f};
        site.bar = &Platform::GameObject::Create("Progress", &tableObject.GetTransform()).GetTransform();
        site.table->baseBuildProgress = site.bar;
        site.table->contentPosition =
            &Platform::GameObject::Create("Content", &tableObject.GetTransform()).GetTransform();

        // The line is a template outside the running scene. The table makes its own copy for each
        // requirement, and the tests look at those copies through CurrentLines().
        Platform::GameObject& line = Platform::Engine::Current().CreateTemplate("Line");
        TableProccessResourceHandler& handler = line.AddComponent<TableProccessResourceHandler>();
        ResourceIconList icons;
        icons.resourceIcons = {ResourceIcon(ResourceType::Wood, "icon_wood", 1.0f),
                               ResourceIcon(ResourceType::Rock, "icon_rock", 0.8f)};
        handler.resourceIconList = std::make_shared<const ResourceIconList>(icons);
        handler.icon = &Platform::GameObject::Create("Icon", &line.GetTransform()).AddComponent<Platform::Image>();
        handler.countText = &Platform::GameObject::Create("Count", &line.GetTransform()).AddComponent<Platform::Text>();
        handler.baseProgress =
            &Platform::GameObject::Create("Fill", &line.GetTransform()).AddComponent<Platform::Image>();
        site.table->resourceHandlerTemplate = &handler;
        site.building->tableBuildingProccess = site.table;
        // Init comes after the table, its parts and the levels are attached, so the building
        // starts with everything in place.
        site.building->Init(AtLevel(0));
        return site;
    }

    // The checked at() turns a missing line into an exception that fails the test, where plain
    // indexing would read past the end.
    TableProccessResourceHandler& Line(size_t index) const { return *table->CurrentLines().at(index); }
};

}  // namespace

TEST(ConstructionScenario, TwoRequirementsDeliveredThenTimedBuildRaisesTheLevelOnce) {
    TestWorld world;
    Site site = Site::Make(MakeLevels({{{{ResourceType::Wood, 12}, {ResourceType::Rock, 2}}, 6.0f}}));
    TestBuilding& building = *site.building;
    int completions = 0;
    building.OnBuildComplete.Add([&completions] { ++completions; });

    building.StartBuild();
    ASSERT_EQ(site.table->CurrentLines().size(), 2u);
    EXPECT_EQ(site.Line(0).icon->sprite, "icon_wood");
    EXPECT_EQ(site.Line(1).icon->sprite, "icon_rock");
    EXPECT_FLOAT_EQ(site.Line(1).icon->GetTransform().LocalScale().x, 0.8f);
    EXPECT_EQ(site.Line(0).countText->text, "0/12");
    EXPECT_EQ(site.Line(1).countText->text, "0/2");

    // A worker's routine that waits for both phases, as the building instruction does.
    std::vector<BuildingState> seen;
    Platform::GameObject& worker = Platform::GameObject::Create("Worker");
    // An empty component is enough here, since it only has to own the coroutine.
    struct Waiter final : Platform::ComponentBase<Waiter> {};
    Waiter& waiter = worker.AddComponent<Waiter>();
    // Building and result list are passed as parameters, not captured: a coroutine keeps its
    // parameters in its own frame, while captures live in the lambda object. Both are references,
    // so they must outlive the routine.
    auto watch = [](BaseBuilding& b, std::vector<BuildingState>& out) -> Platform::Routine {
        co_await b.WaitForStartBuild();
        out.push_back(b.ActiveBuildProccess());
        co_await b.WaitForCompleteBuild();
        out.push_back(b.ActiveBuildProccess());
    };
    // Started before any delivery, so that the routine really waits for both phases.
    waiter.StartCoroutine(watch(building, seen));

    // Five units of wood: the line reads 5/12 and its bar reaches 5/12 within 0.3 s.
    auto wood = building.RequiredResources()[0];
    for (int i = 0; i < 5; ++i) {
        wood->BookPositionsCount(1);
        building.BuildingSetResource(UnitFixtures::MakeUnit(ResourceType::Wood));
    }
    world.RunFor(0.35);  // the units land
    EXPECT_EQ(site.Line(0).countText->text, "5/12");
    world.RunFor(0.35);
    EXPECT_NEAR(site.Line(0).baseProgress->fillAmount, 5.0f / 12.0f, 1e-3f);
    // With 5 of 12 wood and no rock delivered, the build time must not have started.
    EXPECT_EQ(building.ActiveBuildProccess(), BuildingState::ReadyToBuild);

    DeliverAll(building);
    world.RunFor(0.4);
    EXPECT_EQ(building.ActiveBuildProccess(), BuildingState::StartedBuilding);
    EXPECT_TRUE(building.RequiredResources().empty());
    // The building has dropped its requirements, yet the table keeps the lines with their final
    // counts until the next construction.
    EXPECT_EQ(site.Line(0).countText->text, "12/12");
    EXPECT_EQ(building.BuildingLevel(), 0);

    // The build started at some point in the last 0.4 s, so between 5.0 and 5.4 of its 6 s are
    // over after this run. The level must still be 0; another 1.2 s takes it past 6 s in either
    // case.
    world.RunFor(5.0);  // no upgrade manager: factor 1, 6 s
    EXPECT_EQ(building.BuildingLevel(), 0);
    EXPECT_GT(site.bar->LocalScale().x, 0.7f);
    world.RunFor(1.2);
    EXPECT_EQ(building.BuildingLevel(), 1);
    EXPECT_TRUE(building.IsActiveBuilding());
    EXPECT_EQ(building.completedLevels, std::vector<int>{1});
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(building.ActiveBuildProccess(), BuildingState::Idle);
    EXPECT_EQ(building.GetBuildingData().BuildingLevel, 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], BuildingState::StartedBuilding);
    // Only the waiting routine catches CompleteBuilding. By the time the test itself looks, the
    // building is Idle again.
    EXPECT_EQ(seen[1], BuildingState::CompleteBuilding);
    world.RunFor(2.0);
    EXPECT_EQ(completions, 1);

    // The next construction replaces the old lines (overlevel: 12 x 2.7 = 32.4, 2 x 2.7 = 5.4).
    building.StartBuild();
    // Gives the removal of the old lines a frame to take effect, so that the content holds two
    // children and not four.
    world.Step();
    ASSERT_EQ(site.table->CurrentLines().size(), 2u);
    EXPECT_EQ(site.Line(0).countText->text, "0/32");
    EXPECT_EQ(site.Line(1).countText->text, "0/5");
    EXPECT_EQ(site.table->contentPosition->ChildCount(), 2u);
}

TEST(ConstructionScenario, TestModeBuildsInFourSeconds) {
    TestWorld world;
    // Switched on before the construction starts, so that it applies to the whole build in place
    // of the 60 s of the level.
    GameManagerState::IsTest = true;
    Site site = Site::Make(MakeLevels({{{{ResourceType::Ore, 50}}, 60.0f}}));
    site.building->StartBuild();
    DeliverAll(*site.building);
    world.RunFor(0.4);
    EXPECT_EQ(site.building->ActiveBuildProccess(), BuildingState::StartedBuilding);
    // Together with the 0.4 s before, at most 3.9 of the 4 s have passed here; the next 0.6 s
    // bring it to at least 4.1.
    world.RunFor(3.5);
    EXPECT_EQ(site.building->BuildingLevel(), 0);
    world.RunFor(0.6);
    EXPECT_EQ(site.building->BuildingLevel(), 1);
}

TEST(TableBuildingProccess, FacesTheCameraEveryPhysicsStep) {
    TestWorld world;
    Site site = Site::Make(MakeLevels({{{{ResourceType::Wood, 1}}}}));
    Platform::GameObject& cameraObject = Platform::GameObject::Create("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Platform::Camera>();
    // The camera is at the table's own height of 3, so the expected direction is level and points
    // straight along negative z.
    cameraObject.GetTransform().SetPosition({0.0f, 3.0f, -10.0f});
    site.building->StartBuild();  // the table shows only while there is a construction
    world.Step(2);
    glm::vec3 toCamera = glm::normalize(cameraObject.GetTransform().Position() - site.table->GetTransform().Position());
    // Both vectors have length 1, so their dot product reaches 1 only when they point the same
    // way.
    EXPECT_NEAR(glm::dot(site.table->GetTransform().Forward(), toCamera), 1.0f, 1e-3f);
}

// A table without clips is switched on for a construction and off when the level completes, so
// no full bar or empty panel stays over a finished building.
TEST(TableBuildingProccess, WithoutClipsItShowsOnlyWhileABuildRuns) {
    TestWorld world;
    Site site = Site::Make(MakeLevels({{{{ResourceType::Wood, 1}}, 1.0f}}));
    site.table->showAnimation = {};
    // Site::Make has already initialised the building with the table's default clips. Init runs
    // again so that the table starts out under the cleared setting.
    site.building->Init(AtLevel(0));
    Platform::GameObject& table = site.table->GetGameObject();
    EXPECT_FALSE(table.ActiveSelf());
    site.building->StartBuild();
    EXPECT_TRUE(table.ActiveSelf());
    DeliverAll(*site.building);
    ASSERT_TRUE(world.RunUntil([&] { return site.building->BuildingLevel() == 1; }, 300));
    EXPECT_FALSE(table.ActiveSelf());
    // Lets the finished build settle before the next one is started.
    world.RunFor(0.5);
    site.building->StartBuild();
    EXPECT_TRUE(table.ActiveSelf());
    // One line, not two: the line of the first construction has been replaced.
    EXPECT_EQ(site.table->CurrentLines().size(), 1u);
}

TEST(TableBuildingProccess, CraftSpeedLevelPicksItsFactorAndTheLastOneBeyondTheTable) {
    TestWorld world;
    world.GetEngine().SetService<Platform::Data::BackgroundWriter>(
        std::make_unique<Platform::Data::DeferredBackgroundWriter>(world.GetEngine()));
    // The upgrade manager works on the loader's peoples data, so loading must come first.
    Morlun::GameData::Loader::DataLoader::LoadGameData();
    ASSERT_TRUE(Morlun::GameData::Loader::DataLoader::Loaded());
    {
        PeoplesUpgradeManager manager(Morlun::GameData::Loader::DataLoader::PeoplesDataHandler(), {}, nullptr);
        Site site = Site::Make(MakeLevels({{{{ResourceType::Wood, 1}}, 20.0f}}));
        EXPECT_FLOAT_EQ(site.table->GetBuildTimeReduce(), 1.0f);
        manager.SetUpgradeLevel(PeopleUpgradeType::SpeedCraft, 1);
        EXPECT_FLOAT_EQ(site.table->GetBuildTimeReduce(), 0.9f);
        manager.SetUpgradeLevel(PeopleUpgradeType::SpeedCraft, 5);
        EXPECT_FLOAT_EQ(site.table->GetBuildTimeReduce(), 0.8f);

        // A 20-second level builds in 16 seconds.
        site.building->StartBuild();
        DeliverAll(*site.building);
        world.RunFor(0.4);
        ASSERT_EQ(site.building->ActiveBuildProccess(), BuildingState::StartedBuilding);
        // 20 s times 0.8 is 16 s. At most 15.9 s have passed after this run and at least 16.2 s
        // after the next, so the level rises between the two checks.
        world.RunFor(15.5);
        EXPECT_EQ(site.building->BuildingLevel(), 0);
        world.RunFor(0.7);
        EXPECT_EQ(site.building->BuildingLevel(), 1);
    }
    // The upgrade manager is gone by now. The step gives writes it left for the end of the frame a
    // chance to run while the world still exists.
    world.Step();
}
