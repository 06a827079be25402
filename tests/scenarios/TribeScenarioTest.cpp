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
#include "game/people/module/TouchModule.hpp"
#include "game/people/PeopleController.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/resources/ResourceContainer.hpp"
#include "game/resources/world/BaseContiniouslyResource.hpp"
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
        ASSERT_EQ(workers.size(), 5u);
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
