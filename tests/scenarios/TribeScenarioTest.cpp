// The main scene plays itself: the tribe builds what is ordered, fetching from storages, then
// free units, then sources; a level of the tower lets one more worker join (after its tap) and
// moves the camera; idle workers keep the storages filled and rest by the fire when all are full.
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/buildings/ResourceCountModule.hpp"
#include "game/buildings/ResourcePosition.hpp"
#include "game/buildings/ResourceStorage.hpp"
#include "game/buildings/WorldTower.hpp"
#include "game/core/CameraController.hpp"
#include "game/core/GameContent.hpp"
#include "game/core/GameManager.hpp"
#include "game/people/instructions/BuildingInstruction.hpp"
#include "game/people/instructions/IdleInstruction.hpp"
#include "game/people/instructions/TakeContiniousResourceInstruction.hpp"
#include "game/people/module/TouchModule.hpp"
#include "game/people/PeopleController.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/resources/ResourceContainer.hpp"
#include "game/resources/world/BaseContiniouslyResource.hpp"
#include "game/resources/world/BigRock.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using Morlun::GameData::Loader::DataLoader;
using Platform::Testing::TestWorld;

namespace {

constexpr int kFps = 30;

struct Tribe {
    TestWorld& world;
    GameManager* game = nullptr;
    BuildingsManager* buildings = nullptr;
    PeoplesManager* peoples = nullptr;
    GameResourceManager* resources = nullptr;
    CameraController* camera = nullptr;
    std::vector<PeopleController*> workers;

    void Start() {
        Platform::PrefsStore::Install(world.GetEngine(), world.DataDir());
        Platform::LoadSceneFile(world.GetEngine(), Platform::Testing::SourcePath("assets/scenes/main.json"));
        Platform::Engine& engine = world.GetEngine();
        game = engine.FindObjectOfType<GameManager>();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(world.RunUntil([this] { return game->Initialized(); }, 30));
        buildings = engine.FindObjectOfType<BuildingsManager>();
        peoples = engine.FindObjectOfType<PeoplesManager>();
        resources = engine.FindObjectOfType<GameResourceManager>();
        camera = engine.FindObjectOfType<CameraController>();
        ASSERT_TRUE(buildings && peoples && resources && camera);
        workers.clear();
        for (const auto& worker : peoples->peoples) workers.push_back(worker.Get());
        ASSERT_GE(workers.size(), 3u) << "the scenarios below follow the first three workers";
    }
    BuildingHandler& Handler(const std::string& name) {
        for (BuildingHandler& handler : buildings->Buildings())
            if (handler.Building()->Name() == name) return handler;
        throw std::runtime_error("no building " + name);
    }
    BaseBuilding& Building(const std::string& name) { return *Handler(name).Building(); }
    ResourceStorage& Storage(const std::string& name) { return *dynamic_cast<ResourceStorage*>(&Building(name)); }
    // Orders the next level and runs until it is complete (false if it is not within the time).
    bool BuildAndWait(const std::string& name, double seconds, const std::function<void()>& everyFrame = nullptr) {
        BaseBuilding& building = Building(name);
        const int target = building.BuildingLevel() + 1;
        Handler(name).SelectToBuilding();
        return world.RunUntil(
            [&] {
                if (everyFrame) everyFrame();
                return building.BuildingLevel() == target;
            },
            static_cast<int>(seconds * kFps));
    }
    static bool Runs(const PeopleController& worker, const char* className) {
        return worker.CurrentBehaviour() && std::string(worker.CurrentBehaviour()->ClassName()) == className;
    }
    static int VisibleUnits(const ResourceStorage& storage) {
        int units = 0;
        for (const auto& slot : storage.StorageCounter()->Positions())
            if (slot && slot->StoragedResource()) ++units;
        return units;
    }
    void Tap(PeopleController& worker) { worker.touchModule->OnClickPeople.Invoke(); }
};

struct TribeScenarioTest : ::testing::Test {
    TestWorld world;
    Tribe tribe{world, nullptr, nullptr, nullptr, nullptr, nullptr, {}};
    void SetUp() override {
        DataLoader::ResetForTests();
        InstallGameContent();
        RegisterAllComponents();
        tribe.Start();
    }
    void TearDown() override { DataLoader::ResetForTests(); }
};

}  // namespace

// The whole road with the scene's tribe: a lone first worker, the tower bringing a second one,
// two workers sharing a construction, fetching in order, and the rest afterwards.
TEST_F(TribeScenarioTest, TheRoadOfOneConstructionWithTwoWorkers) {
    PeopleController& first = *tribe.workers[0];
    PeopleController& second = *tribe.workers[1];
    // A lone worker keeps its scene placement; the others wait.
    ASSERT_TRUE(first.IsActive());
    EXPECT_NEAR(first.GetTransform().Position().x, -4.0f, 1e-3f);
    EXPECT_NEAR(first.GetTransform().Position().z, -18.0f, 1e-3f);
    for (size_t i = 1; i < tribe.workers.size(); ++i) EXPECT_FALSE(tribe.workers[i]->IsActive()) << i;
    Platform::Transform& rig = tribe.camera->GetTransform();
    EXPECT_NEAR(glm::distance(rig.Position(), tribe.camera->cameraPositions[0]->Position()), 0.0f, 1e-4f);
    world.RunFor(1.0);
    EXPECT_TRUE(Tribe::Runs(first, "IdleInstruction"));

    // The axe: booked, delivered, built, with the worker at it all the way; idle again after.
    BaseBuilding& axe = tribe.Building("Axe");
    int mostBooked = 0;
    bool sawStarted = false, sawBuildingOrder = false;
    ASSERT_TRUE(tribe.BuildAndWait("Axe", 120, [&] {
        for (const auto& requirement : axe.RequiredResources())
            mostBooked = std::max(mostBooked, requirement->BookedIn());
        sawStarted = sawStarted || axe.ActiveBuildProccess() == BuildingState::StartedBuilding;
        sawBuildingOrder = sawBuildingOrder || Tribe::Runs(first, "BuildingInstruction");
    }));
    EXPECT_GT(mostBooked, 0);
    EXPECT_TRUE(sawStarted);
    EXPECT_TRUE(sawBuildingOrder);
    EXPECT_TRUE(world.RunUntil([&] { return Tribe::Runs(first, "IdleInstruction"); }, 5 * kFps));

    // The tower's first level: the camera moves with an ease-in, the second worker joins.
    const glm::vec3 from = rig.Position();
    const glm::vec3 to = tribe.camera->cameraPositions[1]->Position();
    ASSERT_TRUE(tribe.BuildAndWait("Tower", 180));
    EXPECT_EQ(tribe.buildings->WorldTower()->BuildingLevel(), 1);
    world.RunFor(tribe.camera->cameraMoveTime / 2);
    const float progress = glm::distance(from, rig.Position()) / glm::distance(from, to);
    EXPECT_NEAR(progress, 1.0f / 16.0f, 0.03f);
    world.RunFor(tribe.camera->cameraMoveTime);
    EXPECT_NEAR(glm::distance(rig.Position(), to), 0.0f, 1e-3f);
    ASSERT_TRUE(second.IsAwaitActivate());
    EXPECT_FALSE(second.IsActive());
    EXPECT_TRUE(world.HasLineContaining(Platform::LogLevel::Error, "ACTIVATE PEOPLE   Worker 2"));
    ASSERT_TRUE(world.RunUntil([&] { return second.HasntWork(); }, 60 * kFps)) << "the new worker never sat down";
    tribe.Tap(second);
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(tribe.workers[2]->IsActive());

    // The wood storage with two workers: both carry to it.
    bool firstCarried = false, secondCarried = false;
    ASSERT_TRUE(tribe.BuildAndWait("WoodStorage", 180, [&] {
        firstCarried = firstCarried || (Tribe::Runs(first, "BuildingInstruction") && first.stackModule.ResourceCount());
        secondCarried =
            secondCarried || (Tribe::Runs(second, "BuildingInstruction") && second.stackModule.ResourceCount());
    }));
    EXPECT_TRUE(firstCarried);
    EXPECT_TRUE(secondCarried);

    // Idle, the workers fill the new storage.
    ResourceStorage& storage = tribe.Storage("WoodStorage");
    ASSERT_TRUE(world.RunUntil([&] { return storage.CountFacticalResources() == storage.MaxCapacity(); }, 240 * kFps))
        << storage.CountFacticalResources() << " of " << storage.MaxCapacity();

    // The tower's second level needs wood and rock: wood from the storage first, then from a
    // pile lying free; rock (no storage, no pile) from the sources.
    tribe.resources->CreateResourceContainers(ResourceType::Wood);
    world.RunFor(5.0);
    ASSERT_EQ(tribe.resources->CurrentResourceContainers().size(), 1u);
    ResourceContainer& pile = *tribe.resources->CurrentResourceContainers().front();
    const size_t pileUnits = pile.CreatedResources().size();
    bool pileTakenFirst = false, storageEmptyWhenPileTaken = false, tookFromStorage = false;
    ASSERT_TRUE(tribe.BuildAndWait("Tower", 400, [&] {
        tookFromStorage = tookFromStorage || storage.CountFacticalResources() < storage.MaxCapacity();
        if (!pileTakenFirst && pile.CreatedResources().size() < pileUnits) {
            pileTakenFirst = true;
            storageEmptyWhenPileTaken = storage.IsEmpty();
        }
    }));
    EXPECT_TRUE(tookFromStorage);
    EXPECT_TRUE(pileTakenFirst);
    EXPECT_TRUE(storageEmptyWhenPileTaken);

    // Afterwards: idle, the storage filled again, then everybody rests by the fire.
    int restEvents = 0;
    tribe.peoples->OnHaventWorks.Add([&restEvents] { ++restEvents; });
    EXPECT_TRUE(world.RunUntil([&] { return restEvents > 0; }, 600 * kFps));
    for (PeopleController* worker : tribe.peoples->GetActivePeoples()) {
        EXPECT_TRUE(worker->HasntWork()) << worker->Name();
        EXPECT_EQ(worker->stackModule.ResourceCount(), 0) << worker->Name();
    }
    EXPECT_EQ(storage.CountFacticalResources(), storage.MaxCapacity());
    EXPECT_EQ(storage.StorageCounter()->BookedIn(), 0);
}

// Who works: a tower level with enough workers brings nobody; one that allows more brings the
// next worker, who after its tap joins the construction under way; the reward worker comes
// first in every order.
TEST_F(TribeScenarioTest, JoiningWorkersAndTheRewardWorkerTakeTheirOrders) {
    PeopleController& second = *tribe.workers[1];
    tribe.peoples->SetNewPeopleAwailable(0);
    EXPECT_FALSE(second.IsAwaitActivate());
    EXPECT_FALSE(world.HasLineContaining(Platform::LogLevel::Error, "ACTIVATE PEOPLE"));

    BaseBuilding& axe = tribe.Building("Axe");
    tribe.Handler("Axe").SelectToBuilding();
    ASSERT_TRUE(tribe.peoples->IsBuildProccess());
    tribe.peoples->SetNewPeopleAwailable(1);
    ASSERT_TRUE(second.IsAwaitActivate());
    // A second level-up while it waits brings the next one: the waiting worker is not active.
    tribe.peoples->SetNewPeopleAwailable(1);
    EXPECT_TRUE(tribe.workers[2]->IsAwaitActivate());
    ASSERT_TRUE(world.RunUntil([&] { return second.HasntWork(); }, 60 * kFps));
    tribe.Tap(second);
    ASSERT_TRUE(world.RunUntil([&] { return Tribe::Runs(second, "BuildingInstruction"); }, 5 * kFps));
    EXPECT_EQ(static_cast<BuildingInstruction&>(*second.CurrentBehaviour()).Building(), &axe);

    PeopleController& reward = *tribe.peoples->rewardPeople;
    tribe.peoples->ActivateRewardPeople(300.0f);
    ASSERT_EQ(tribe.peoples->GetActivePeoples().front(), &reward);
    // Coming in during the construction, the reward worker joins it too.
    ASSERT_TRUE(world.RunUntil([&] { return Tribe::Runs(reward, "BuildingInstruction"); }, 60 * kFps));
    ASSERT_TRUE(world.RunUntil([&] { return axe.BuildingLevel() == 1; }, 120 * kFps));
    world.RunFor(1.0);
    EXPECT_FALSE(tribe.peoples->IsBuildProccess());
    tribe.Handler("Tower").SelectToBuilding();
    std::vector<PeopleController*> active = tribe.peoples->GetActivePeoples();
    ASSERT_EQ(active.size(), 3u);
    EXPECT_EQ(active[0], &reward);
    world.Step(1);
    for (PeopleController* worker : active) {
        const bool ordered =
            Tribe::Runs(*worker, "BuildingInstruction") ||
            (!worker->BehaviourInstructionQueue().empty() &&
             std::string(worker->BehaviourInstructionQueue().front()->ClassName()) == "BuildingInstruction");
        EXPECT_TRUE(ordered) << worker->Name();
    }
}

// A worker of the scene breaks a big rock for several units in a row: it walks there, and the
// strikes keep coming until it has them all (a rock yields a unit every second strike), well past
// the 3 s after which an unanswered idle request would force the body back to idle.
TEST_F(TribeScenarioTest, AWorkerMinesABigRockForSeveralUnitsInARow) {
    Platform::GameObject* level = world.GetEngine().Find("WorldLevel1");
    ASSERT_NE(level, nullptr);
    level->SetActive(true);
    Platform::GameObject* rockObject = world.GetEngine().Find("WorldLevel1/Sources/BigRock0");
    ASSERT_NE(rockObject, nullptr);
    BigRock* rock = rockObject->GetComponent<BigRock>();
    ASSERT_TRUE(rock && rock->HasResource());
    PeopleController& first = *tribe.workers[0];
    world.RunFor(1.0);
    auto mine = std::make_shared<TakeContiniousResourceInstruction>(WorkState::Neccessary, std::nullopt,
                                                                    Platform::Ref<BaseContiniouslyResource>(rock), 5);
    first.SetBehaviour(mine);
    ASSERT_TRUE(world.RunUntil([&] { return mine->WasSuccess(); }, 90 * kFps))
        << mine->GettedResourceCount() << " of 5 units";
    EXPECT_EQ(mine->GettedResourceCount(), 5);
    EXPECT_TRUE(world.RunUntil([&] { return first.stackModule.ResourceCount() == 5; }, 2 * kFps));
}

// A worker whose construction order is cancelled while it gathers still brings its load, and
// only then ends.
TEST_F(TribeScenarioTest, ACancelDuringSupplyingStillDeliversTheLoad) {
    PeopleController& first = *tribe.workers[0];
    BaseBuilding& axe = tribe.Building("Axe");
    tribe.Handler("Axe").SelectToBuilding();
    ASSERT_TRUE(world.RunUntil(
        [&] { return Tribe::Runs(first, "BuildingInstruction") && first.stackModule.ResourceCount() > 0; }, 60 * kFps));
    first.CurrentBehaviour()->CancelInstruction();
    ASSERT_TRUE(world.RunUntil(
        [&] { return world.HasLineContaining(Platform::LogLevel::Info, "Здание уже было построено"); }, 60 * kFps));
    EXPECT_EQ(first.stackModule.ResourceCount(), 0);
    int delivered = 0;
    for (const auto& requirement : axe.RequiredResources()) delivered += requirement->DeliveredCount();
    EXPECT_GT(delivered, 0);
}

// The camera starts at the point of the saved tower level, clamped to the last point, and stays
// there for levels beyond it.
TEST_F(TribeScenarioTest, TheCameraStartsAtTheSavedLevelsPointAndStopsAtTheLast) {
    CameraController& camera = *tribe.camera;
    camera.cameraPositions.resize(5);
    WorldTower& tower = *tribe.buildings->WorldTower();
    Morlun::GameData::Loader::BuildingData saved;
    saved.BuildingLevel = 7;
    tower.Init(saved);
    camera.Init(tower);
    const glm::vec3 last = camera.cameraPositions[4]->Position();
    EXPECT_NEAR(glm::distance(camera.GetTransform().Position(), last), 0.0f, 1e-4f);
    camera.UpdateCameraPosition(8);
    world.RunFor(3.0);
    EXPECT_NEAR(glm::distance(camera.GetTransform().Position(), last), 0.0f, 1e-4f);
}

// A restart in the middle of a construction: nothing stays booked, every storage shows what it
// counts, and the construction can be ordered again and completes.
TEST_F(TribeScenarioTest, ARestartDuringAConstructionLeavesAConsistentWorld) {
    BaseBuilding* axe = &tribe.Building("Axe");
    tribe.Handler("Axe").SelectToBuilding();
    ASSERT_TRUE(world.RunUntil(
        [&] {
            for (const auto& requirement : axe->RequiredResources())
                if (requirement->LandedCount() > 0) return true;
            return false;
        },
        120 * kFps));
    ASSERT_EQ(axe->BuildingLevel(), 0);
    Platform::Data::BackgroundWriter::Current().WaitAll();
    DataLoader::ResetForTests();
    world.Restart();
    tribe.Start();
    axe = &tribe.Building("Axe");
    EXPECT_EQ(axe->BuildingLevel(), 0);
    EXPECT_EQ(axe->ActiveBuildProccess(), BuildingState::Idle);
    EXPECT_FALSE(tribe.peoples->IsBuildProccess());
    for (ResourceStorage* storage : tribe.buildings->AllStorages()) {
        EXPECT_EQ(storage->StorageCounter()->BookedIn(), 0) << storage->Name();
        EXPECT_EQ(storage->StorageCounter()->BookedGet(), 0) << storage->Name();
        EXPECT_EQ(storage->CountFacticalResources(), Tribe::VisibleUnits(*storage)) << storage->Name();
    }
    EXPECT_TRUE(tribe.BuildAndWait("Axe", 120));
}

namespace {

struct Recorder : GameProgress::Analytics, GameProgress::Tutorial, GameProgress::Interstitials {
    std::vector<std::string> events;
    bool tutorialComplete = false;
    void SendProgress(int level, const std::string& parameter, bool win) override {
        events.push_back("progress " + parameter + " " + std::to_string(level) + (win ? " win" : ""));
    }
    void SendTutorialProgress(const std::string& stepName, int step) override {
        events.push_back("tutorial " + stepName + " " + std::to_string(step));
    }
    bool IsComplete() const override { return tutorialComplete; }
    std::string CurrentStepName() const override { return "Build"; }
    int CurrentStep() const override { return 3; }
    void TryShowInterstitials() override { events.push_back("interstitial"); }
};

}  // namespace

// A completed level of an upgrade building is reported as its upgrade only; any other one sends a progress event,
// the tutorial's step while it runs, and tries an interstitial; so does a worker upgrade.
TEST_F(TribeScenarioTest, CompletedLevelsAndUpgradesAreReportedAsProgress) {
    auto recorder = std::make_shared<Recorder>();
    tribe.game->SetProgressServices(recorder, recorder, recorder);
    ASSERT_TRUE(tribe.BuildAndWait("Axe", 120));
    // The axe raises the chopping upgrade: that is what is reported, not the building.
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"progress Upgrade_SpeedGetWood 1 win", "tutorial Build 3", "interstitial"}));
    recorder->events.clear();
    ASSERT_TRUE(tribe.BuildAndWait("Tower", 180));
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"progress Build_Tower 1 win", "tutorial Build 3", "interstitial"}));
    recorder->events.clear();
    recorder->tutorialComplete = true;
    tribe.peoples->UpgradeManager()->SetUpgradeLevel(PeopleUpgradeType::SpeedMove, 3);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"progress Upgrade_SpeedMove 3 win", "interstitial"}));
}
