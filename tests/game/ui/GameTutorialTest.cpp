// The tutorial in the main scene, driven through the main canvas's action signal: each stage moves
// on at the action it waits for and at nothing else, the food hint comes and goes with the food,
// the upgrade goal waits for a purchase, and a restart resumes the goal that was not finished.
#include "game/ui/GameTutorial.hpp"

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/buildings/ResourceStorage.hpp"
#include "game/core/GameManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/types/YieldSimpleEvent.hpp"
#include "game/ui/GlobalCanvasController.hpp"
#include "game/ui/NextBuildHint.hpp"
#include "game/ui/UpgradesListScreenUI.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UIAnimation.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Game::UI::GameTutorial;
using Morlun::GameData::Loader::DataLoader;

class GameTutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataLoader::ResetForTests();
        RegisterAllComponents();
    }
    void TearDown() override { DataLoader::ResetForTests(); }

    // Starts the main scene; a stored progress given is written first, as an earlier run left it.
    void Start(int storedProgress = -1000) {
        Platform::PrefsStore::Install(world.GetEngine(), world.DataDir());
        if (storedProgress != -1000) Platform::PrefsStore::Current().SetInt(GameTutorial::kProgressKey, storedProgress);
        Platform::LoadSceneFile(world.GetEngine(), Platform::Testing::SourcePath("assets/scenes/main.json"));
        game = Engine().FindObjectOfType<GameManager>();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(world.RunUntil([this] { return game->Initialized(); }, 30));
        canvas = Engine().FindObjectOfType<Game::UI::GlobalCanvasController>();
        tutorial = canvas ? canvas->TutorialController() : nullptr;
        ASSERT_NE(tutorial, nullptr);
        animation = tutorial->tutorialAnimation.Get();
        ASSERT_NE(animation, nullptr);
        world.Step(2);
    }
    // A restart at a stored goal. A game that reached the goal had built what the goals before it
    // build, and its buildings file says so: unless told otherwise, the file is given those levels
    // first (the tutorial goes back to the first goal whose building is missing).
    void Restart(int storedProgress, bool withGoalBuildings = true) {
        Platform::Data::BackgroundWriter::Current().WaitAll();
        if (withGoalBuildings) SaveBuildingsOfGoalsBefore(storedProgress);
        world.Restart();
        DataLoader::ResetForTests();
        Start(storedProgress);
    }
    // Raises the buildings file's levels of the goals before `goal` to the levels those goals
    // build (levels above them are kept).
    void SaveBuildingsOfGoalsBefore(int goal) {
        struct GoalBuilding {
            const char* name;  // null: the worker upgrade, which builds nothing
            int level;
        };
        const GoalBuilding goals[GameTutorial::kGoalCount] = {
            {"Axe", 1},     {"Tower", 1}, {"Workbench", 1},     {"WoodStorage", 1}, {"Pickaxe", 1},
            {"FoodHut", 1}, {nullptr, 0}, {"BackpackMaker", 1}, {"Tower", 2}};
        auto* file = DataLoader::BuildingsDataHandler();
        ASSERT_TRUE(file && file->Value() && file->Value()->BuildingsDatas);
        const auto& buildings = Engine().FindObjectOfType<BuildingsManager>()->Buildings();
        auto& entries = *file->Value()->BuildingsDatas;
        ASSERT_EQ(entries.size(), buildings.size());
        for (int g = 0; g < std::min(goal, GameTutorial::kGoalCount); ++g) {
            if (!goals[g].name) continue;
            size_t index = 0;
            while (index < buildings.size() && buildings[index].Building()->Name() != goals[g].name) ++index;
            ASSERT_LT(index, buildings.size()) << goals[g].name;
            entries[index]->BuildingLevel = std::max(entries[index]->BuildingLevel, goals[g].level);
        }
        file->Save();
        Platform::Data::BackgroundWriter::Current().WaitAll();
    }
    Platform::Engine& Engine() { return world.GetEngine(); }
    // The player's action, as the canvas reports it; the routine moves on in a later frame.
    void Act() {
        canvas->ActionComplete().Invoke();
        world.Step(2);
    }
    bool Playing(const char* clip) const { return animation->IsPlaying(clip); }
    // "BlockAll" ends once its dim has faded in; the dim stays.
    bool Blocked() { return Engine().Find("Canvas/Tutorial/Dim")->ActiveSelf(); }
    int Stored() const { return Platform::PrefsStore::Current().GetInt(GameTutorial::kProgressKey, -1); }

    BuildingHandler& Handler(const std::string& name) {
        for (BuildingHandler& handler : Engine().FindObjectOfType<BuildingsManager>()->Buildings())
            if (handler.Building()->Name() == name) return handler;
        throw std::runtime_error("no building " + name);
    }
    BaseResource& Unit(ResourceType type) {
        const char* names[] = {"WoodUnit", "RockUnit", "OreUnit", "MetalUnit", "EatUnit"};
        Platform::GameObject* unitTemplate = Engine().FindTemplate(names[static_cast<int>(type)]);
        return *Engine().Instantiate(*unitTemplate).GetComponent<BaseResource>();
    }
    // Orders the next level and hands over everything it needs at once (test mode: 4 seconds).
    void BuildLevel(const std::string& name) {
        BuildingHandler& handler = Handler(name);
        const int target = handler.Building()->BuildingLevel() + 1;
        GameManagerState::IsTest = true;
        handler.SelectToBuilding();
        for (const auto& requirement : std::vector(handler.Building()->RequiredResources())) {
            requirement->BookPositionsCount(requirement->MaxCapacity());
            for (int i = 0; i < requirement->MaxCapacity(); ++i)
                handler.Building()->BuildingSetResource(Unit(requirement->GetResourceType()));
        }
        ASSERT_TRUE(world.RunUntil([&] { return handler.Building()->BuildingLevel() == target; }, 400));
        GameManagerState::IsTest = false;
    }
    void AddFood(int count) {
        auto* storage = dynamic_cast<ResourceStorage*>(Handler("FoodHut").Building());
        ASSERT_NE(storage, nullptr);
        ASSERT_EQ(storage->BookPositionsCount(count, true), 0);
        for (int i = 0; i < count; ++i) storage->SetResource(Unit(ResourceType::Eat));
    }
    Platform::Transform& Hint() { return *tutorial->awaitSummary; }

    Platform::Testing::TestWorld world;
    GameManager* game = nullptr;
    Game::UI::GlobalCanvasController* canvas = nullptr;
    GameTutorial* tutorial = nullptr;
    Platform::UIAnimation* animation = nullptr;
};

}  // namespace

// The six building goals: each stage waits for its action however long it takes, several
// actions before a wait count as one, and the goal is stored only once its build completes.
TEST_F(GameTutorialTest, EachBuildingGoalMovesOnAtItsAwaitedActionOnly) {
    Start();
    struct Goal {
        const char* stepName;
        const char* entry;
    };
    const Goal goals[] = {{"craft_axe", "Select_1"},       {"build_tower", "Select_2"},
                          {"build_workbench", "Select_3"}, {"build_wood_storage", "Select_4"},
                          {"craft_pickaxe", "Select_5"},   {"build_house", "Select_6"}};
    for (int goal = 0; goal < 6; ++goal) {
        SCOPED_TRACE(goals[goal].stepName);
        EXPECT_EQ(tutorial->CurrentStepName(), goals[goal].stepName);
        EXPECT_EQ(tutorial->CurrentStep(), goal + 1);
        EXPECT_FALSE(tutorial->IsComplete());
        world.Step(30);
        EXPECT_TRUE(Playing("ClickBuildings"));
        // The list opened twice before the highlight moved on: one action.
        canvas->ActionComplete().Invoke();
        canvas->ActionComplete().Invoke();
        world.Step(30);
        EXPECT_TRUE(Playing(goals[goal].entry));
        Act();
        EXPECT_TRUE(Blocked());
        world.Step(30);
        EXPECT_TRUE(Blocked());
        EXPECT_EQ(Stored(), goal);
        Act();
        EXPECT_EQ(Stored(), goal + 1);
    }
    // Then the food wait: no clip plays and actions change nothing until there is food.
    EXPECT_EQ(tutorial->CurrentStepName(), "upgrade_people");
    Act();
    EXPECT_FALSE(Playing("ClickUpgrade"));
    EXPECT_EQ(Stored(), 6);
}

// The upgrade goal after a restart: the hint grows in while the food storage holds 7 units or
// fewer and goes once it holds 8; the goal then waits for a purchase, not for any action.
TEST_F(GameTutorialTest, FoodHintComesAndGoesAndTheUpgradeGoalWaitsForAPurchase) {
    Start();
    BuildLevel("FoodHut");
    Restart(6);
    EXPECT_EQ(tutorial->CurrentStep(), 7);
    world.Step(40);
    EXPECT_TRUE(Hint().GetGameObject().ActiveSelf());
    EXPECT_NEAR(Hint().LocalScale().x, 1.0f, 1e-3f);
    EXPECT_FALSE(Playing("ClickUpgrade"));

    AddFood(GameTutorial::kFoodForUpgrade);
    world.Step(40);
    EXPECT_TRUE(Hint().GetGameObject().ActiveSelf()) << "7 units are not enough";
    AddFood(1);
    world.Step(30);
    EXPECT_FALSE(Hint().GetGameObject().ActiveSelf());
    EXPECT_NEAR(Hint().LocalScale().x, 0.0f, 1e-3f);
    EXPECT_TRUE(Playing("ClickUpgrade"));
    EXPECT_EQ(tutorial->CurrentStepName(), "upgrade_people");

    canvas->ShowUpgradeShop();
    world.Step(2);
    EXPECT_TRUE(Playing("Select_1_Upgrade"));
    Act();
    EXPECT_TRUE(Playing("Select_1_Upgrade")) << "only a purchase moves this stage on";
    Game::UI::Screen::UpgradesListScreenUI* upgrades = canvas->upgradesListScreenUI.Get();
    ASSERT_TRUE(upgrades && upgrades->IsOpen());
    upgrades->WaitForUpgrade()->Invoke();
    world.Step(6);
    EXPECT_FALSE(upgrades->IsOpen());
    EXPECT_EQ(Stored(), 7);
    EXPECT_EQ(tutorial->CurrentStepName(), "Upgrade_inventory");
    // The action made while the purchase was awaited is remembered: it passes the next wait.
    EXPECT_TRUE(Playing("Select_7"));
}

// A restart during the food wait, and the building list opened before the food is there: the
// upgrade goal still starts by asking for the upgrades list, and moves on once that opens.
TEST_F(GameTutorialTest, AnActionDuringTheFoodWaitDoesNotPassTheUpgradeGoalsFirstStage) {
    Start();
    BuildLevel("FoodHut");
    Restart(6);
    world.Step(10);
    Act();  // the building list, opened while waiting
    AddFood(GameTutorial::kFoodForUpgrade + 1);
    world.Step(30);
    EXPECT_TRUE(Playing("ClickUpgrade"));
    EXPECT_FALSE(Playing("Select_1_Upgrade"));
    canvas->ShowUpgradeShop();
    world.Step(2);
    EXPECT_TRUE(Playing("Select_1_Upgrade"));
}

// The hint asks for the food of the upgrade it points at, and the first entry of the upgrades
// list costs exactly that: the content is kept in step with the tutorial's threshold.
TEST_F(GameTutorialTest, TheFirstUpgradeCostsWhatTheFoodHintAsksFor) {
    Start();
    const Game::UI::Screen::UpgradesListScreenUI* upgrades = canvas->upgradesListScreenUI.Get();
    ASSERT_TRUE(upgrades && upgrades->upgradeCostList);
    ASSERT_FALSE(upgrades->upgradeCostList->PeopleUpgrades().empty());
    const int price = upgrades->upgradeCostList->PeopleUpgrades().front().costs.at(0);
    EXPECT_EQ(price, GameTutorial::kFoodForUpgrade + 1);
    const std::string hint =
        Engine().Find("Canvas/Tutorial/AwaitSummary/Summary")->GetComponent<Platform::Text>()->text;
    EXPECT_NE(hint.find(" " + std::to_string(price) + " food"), std::string::npos) << hint;
}

// After the tutorial a line names the cheapest level that can be ordered, worked out again after
// each order, and goes for good once the player has ordered three levels alone.
TEST_F(GameTutorialTest, AfterTheTutorialAHintNamesTheCheapestLevelForThreeOrders) {
    Start(GameTutorial::kCompleteProgress);
    auto* hint = Engine().FindObjectOfType<Game::UI::NextBuildHint>();
    ASSERT_NE(hint, nullptr);
    auto shownLine = [&] { return hint->Shown() ? hint->hintText->text : std::string("(hidden)"); };
    EXPECT_EQ(shownLine(), "Axe, level 1");
    std::vector<std::string> seen;
    for (int order = 0; order < Game::UI::NextBuildHint::kOrdersToLead; ++order) {
        ASSERT_TRUE(hint->Shown()) << "after " << order << " orders";
        const std::string line = shownLine();
        seen.push_back(line);
        // The player orders what the hint names.
        const std::string name = line.substr(0, line.find(", level "));
        for (BuildingHandler& handler : Engine().FindObjectOfType<BuildingsManager>()->Buildings())
            if (handler.BuildingName() == name) {
                BuildLevel(handler.Building()->Name());
                break;
            }
        EXPECT_EQ(hint->OrdersAlone(), order + 1);
        world.Step(30);
    }
    EXPECT_EQ(seen[0], "Axe, level 1");
    EXPECT_EQ(seen[1], "Tower, level 1");
    EXPECT_FALSE(hint->Shown());
#if !defined(__EMSCRIPTEN__)
    // The count is a stored value: it outlives the run (the browser's stored values live in the
    // page's storage, which the unit tests under node do not have).
    Restart(GameTutorial::kCompleteProgress);
    hint = Engine().FindObjectOfType<Game::UI::NextBuildHint>();
    world.Step(30);
    EXPECT_FALSE(hint->Shown());
    EXPECT_EQ(hint->OrdersAlone(), Game::UI::NextBuildHint::kOrdersToLead);
#endif
}

// A stored progress resumes its goal from the start; anything above 8 (or below 0) is a finished
// tutorial, which plays nothing.
TEST_F(GameTutorialTest, ARestartResumesTheGoalThatWasNotFinished) {
    struct Case {
        int stored;
        const char* stepName;
        const char* entry;  // null: complete
    };
    const Case cases[] = {{3, "build_wood_storage", "Select_4"},
                          {7, "Upgrade_inventory", "Select_7"},
                          {8, "Upgrade_tower", "Select_2"},
                          {100, "", nullptr},
                          {9, "", nullptr},
                          {-1, "", nullptr}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        world.ClearLogs();
        Restart(c.stored);
        EXPECT_EQ(tutorial->IsComplete(), c.entry == nullptr);
        EXPECT_EQ(tutorial->CurrentStepName(), c.stepName);
        if (!c.entry) {
            EXPECT_FALSE(animation->IsPlaying());
            EXPECT_EQ(world.HasLine(Platform::LogLevel::Error, "TutorialComplete"), c.stored < 9);
            continue;
        }
        EXPECT_TRUE(Playing("ClickBuildings"));
        Act();
        EXPECT_TRUE(Playing(c.entry));
    }
}

// The other way round: the goal was stored but the buildings file kept its older levels (the game
// ended before the file's write). The tutorial goes back to the first goal whose building is
// missing, stores it, and asks for that building; a finished tutorial stays finished.
TEST_F(GameTutorialTest, AStoredGoalAheadOfTheBuildingsGoesBackToTheFirstMissingOne) {
    struct Case {
        int builtBefore;  // the buildings file holds the buildings of the goals before this one
        int stored;
        int resumed;
        const char* stepName;
        const char* entry;  // null: complete
    };
    const Case cases[] = {{0, GameTutorial::kCompleteProgress, GameTutorial::kCompleteProgress, "", nullptr},
                          {0, 1, 0, "craft_axe", "Select_1"},
                          {2, 5, 2, "build_workbench", "Select_3"},
                          {5, 8, 5, "build_house", "Select_6"},
                          {8, 8, 8, "Upgrade_tower", "Select_2"}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SaveBuildingsOfGoalsBefore(c.builtBefore);
        world.ClearLogs();
        Restart(c.stored, false);
        EXPECT_EQ(Stored(), c.resumed);
        EXPECT_EQ(tutorial->CurrentStepName(), c.stepName);
        EXPECT_EQ(world.HasLineContaining(Platform::LogLevel::Warning, "is ahead of the buildings"),
                  c.resumed != c.stored);
        EXPECT_EQ(tutorial->IsComplete(), c.entry == nullptr);
        if (!c.entry) continue;
        EXPECT_TRUE(Playing("ClickBuildings"));
        Act();
        EXPECT_TRUE(Playing(c.entry));
    }
}

// A game that ended after a goal's building was saved but before the goal was stored: on the
// next start the tutorial passes over the goals whose buildings already stand at their level
// instead of pointing at an entry that cannot be ordered again.
TEST_F(GameTutorialTest, AResumedGoalWhoseBuildingStandsAlreadyIsPassedOver) {
    Start();
    for (const char* name : {"Axe", "Tower", "Workbench"}) BuildLevel(name);
    world.ClearLogs();
    Restart(2);  // the workbench goal, its building at level 1
    EXPECT_EQ(Stored(), 3);
    EXPECT_EQ(tutorial->CurrentStepName(), "build_wood_storage");
    EXPECT_TRUE(world.HasLine(Platform::LogLevel::Info, "Tutorial: build_workbench is already built"));
    EXPECT_TRUE(Playing("ClickBuildings"));
    Act();
    EXPECT_TRUE(Playing("Select_4"));
    // The tower's second level is the last goal and a level above the tower goal's: a tower at
    // level 1 does not pass it over.
    Restart(8);
    EXPECT_EQ(Stored(), 8);
    EXPECT_EQ(tutorial->CurrentStepName(), "Upgrade_tower");
    EXPECT_TRUE(Playing("ClickBuildings"));
}

// The tutorial's last goal: its completion is reported with its own name, and from then on a
// progress event comes without a tutorial event.
TEST_F(GameTutorialTest, CompletionStoresOneHundredAndEndsTheTutorialEvents) {
    struct Recorder final : GameProgress::Analytics {
        std::vector<std::string> events;
        void SendProgress(int level, const std::string& parameter, bool) override {
            events.push_back(parameter + " " + std::to_string(level));
        }
        void SendTutorialProgress(const std::string& stepName, int step) override {
            events.push_back("tutorial " + stepName + " " + std::to_string(step));
        }
    };
    Start();
    Restart(8);
    auto recorder = std::make_shared<Recorder>();
    game->SetProgressServices(recorder, nullptr, nullptr);
    Act();
    Act();
    ASSERT_TRUE(Blocked());
    // The build completes: the canvas raises its signal and the manager reports, in one call chain.
    canvas->ActionComplete().Invoke();
    game->SendEvent("Build_Tower", 2);
    world.Step(2);
    EXPECT_TRUE(tutorial->IsComplete());
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(Stored(), GameTutorial::kCompleteProgress);
    game->SendEvent("Build_Tower", 3);
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"Build_Tower 2", "tutorial Upgrade_tower 9", "Build_Tower 3"}));
}
