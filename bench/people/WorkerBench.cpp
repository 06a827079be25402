// The game's logic per frame with busy workers: orcs from the worker template (path-finding walk,
// animation state machine, sounds) keep wood storages filled from trees and free units, while a
// consumer takes units out of the storages every second, as constructions do. One iteration is
// one headless frame (taps, fixed steps, components, routines, tweens), drawing excluded.
#include "game/buildings/BuildLevelsInfoList.hpp"
#include "game/buildings/ResourcePosition.hpp"
#include "game/buildings/StorageStage.hpp"
#include "game/buildings/WoodStorage.hpp"
#include "game/core/GameContent.hpp"
#include "game/people/instructions/FillStoragesInstruction.hpp"
#include "game/people/module/PathfindingMoveModule.hpp"
#include "game/people/module/SoundModule.hpp"
#include "game/people/module/TouchModule.hpp"
#include "game/people/module/VisualModule.hpp"
#include "game/people/PeopleController.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "game/types/RandomPositionGetterObject.hpp"
#include "platform/path/AvoidanceController.hpp"
#include "platform/path/CapsuleMover.hpp"
#include "platform/path/PathGrid.hpp"
#include "platform/path/PathRequester.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using Morlun::GameData::Loader::DataLoader;

// Takes a unit out of every storage that holds some, every five seconds: the demand of
// constructions, so that the storages never stay full and the workers never rest.
struct Consumer : ComponentBase<Consumer> {
    std::vector<ResourceStorage*> storages;
    double next = 5.0;
    int consumed = 0;
    // Pacing follows engine time, not the number of frames. The mark moves on by five seconds from
    // its last value, not from the current time, so a frame that comes late does not shift the
    // later draws. One draw takes at most one unit from a storage, however many it holds.
    void Update() override {
        if (Time::Seconds() < next) return;
        next += 5.0;
        for (ResourceStorage* storage : storages) {
            if (storage->CountCanGetResources() <= 0) continue;
            // The unit is booked first, then handed out. Nothing here keeps the unit, so its
            // object is destroyed; otherwise taken units would pile up in the scene and make later
            // frames dearer.
            storage->BookPositionsCount(1, false);
            if (BaseResource* unit = storage->GiveResource()) Destroy(unit->GetGameObject());
            ++consumed;
        }
    }
};

// A world level of trees and free wood units on a square field around the origin.
std::string WorldText(int trees, int freeUnits, float half) {
    // Three strings grow side by side: the objects themselves and two lists of paths such as
    // Level0/T3, by which WorldLevelResources refers to them. The name given to an object and the
    // one in its path have to agree.
    std::string objects;
    std::string treeRefs;
    std::string unitRefs;
    // The smallest square grid that holds all trees, each in the middle of its cell. With 24 trees
    // and half 20 the side is 5 and a cell is 8 wide, so x runs -16, -8, 0, 8, 16 and the last row
    // has four trees.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(trees))));
    for (int i = 0; i < trees; ++i) {
        const float x = -half + 2.0f * half * (static_cast<float>(i % side) + 0.5f) / side;
        const float z = -half + 2.0f * half * (static_cast<float>(i / side) + 0.5f) / side;
        objects += fmt::format(
            R"({{ "name": "T{}", "position": [{}, 0, {}], "components": [ {{ "type": "TreeController",
            "resourceType": "Wood", "miningType": "Chop", "gettedResourceTemplate": "W", "capacity": 3,
            "recoveryTime": {{ "minValue": 2, "maxValue": 4 }} }} ] }},)",
            i, x, z);
        treeRefs += fmt::format(R"({}"Level0/T{}")", i ? "," : "", i);
    }
    // The same grid for the units, but set off from the cell centres by the 0.25 and 0.75. With 60
    // units and half 20 the side is 8 and a cell is 5 wide, so the first unit lies at x -18.75, z
    // -16.25.
    const int unitSide = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(std::max(freeUnits, 1)))));
    for (int i = 0; i < freeUnits; ++i) {
        const float x = -half + 2.0f * half * (static_cast<float>(i % unitSide) + 0.25f) / unitSide;
        const float z = -half + 2.0f * half * (static_cast<float>(i / unitSide) + 0.75f) / unitSide;
        objects += fmt::format(R"({{ "name": "F{}", "position": [{}, 0, {}], "template": "W" }},)", i, x, z);
        unitRefs += fmt::format(R"({}"Level0/F{}")", i ? "," : "", i);
    }
    // Each object is written with a comma behind it, and JSON allows none after the last. With
    // neither trees nor units there is no comma to cut, and the children list stays empty.
    if (!objects.empty()) objects.pop_back();
    return R"({
      "templates": [ { "name": "W", "components": [ { "type": "BaseResource", "resourceType": "Wood" } ] },
        { "name": "Pile", "components": [ { "type": "ResourceContainer", "resourcesTemplates": ["W"],
           "resourcePosition": "Pile/Point" } ], "children": [ { "name": "Point" } ] } ],
      "objects": [
        { "name": "Level0", "components": [ { "type": "WorldLevelResources", "allFreeResources": [)" +
           unitRefs + R"(], "allContiniouslyResource": [)" + treeRefs + R"(] } ], "children": [ )" + objects +
           R"( ] },
        { "name": "Landing" },
        { "name": "Resources", "components": [ { "type": "GameResourceManager", "worldLevelResources": ["Level0"],
            "resourceContainerTemplate": "Pile", "rewardResourcePosition": "Landing" } ] } ] })";
}

// The constructor builds the whole world; after that the benchmarks call Step and read the two
// totals. The log sink and the DataLoader are reached through static calls and so shared by the
// process: scenes may follow one another but must not overlap, as the end of one resets the data
// the other uses.
class WorkerScene {
public:
    WorkerScene(int workers, int storages, int trees, int freeUnits, float half) : _world(1.0 / 30.0, 7) {
        Log::SetSink([](LogLevel, std::string_view) {});
        DataLoader::ResetForTests();
        InstallGameContent();
        RegisterAllComponents();
        // Loading comes before the upgrade manager and the resource manager are set up, since both
        // are given handlers from the DataLoader.
        DataLoader::LoadGameData();
        _upgrades = std::make_unique<PeoplesUpgradeManager>(DataLoader::PeoplesDataHandler(),
                                                            std::vector<UpgradeWorkLink*>{}, nullptr);
        // The records are prepared for the full number of workers before they are fetched by
        // index. MakeWorker later passes the same index, so worker i uses record i.
        _upgrades->CheckForInitData(workers);
        for (int i = 0; i < workers; ++i) _upgrades->GetPeopleData(i)->IsAwailable = true;

        PathGrid& grid = GameObject::Create("Ground").AddComponent<PathGrid>();
        // The size is set before Build. The grid is eight units wider than the field: half 20
        // gives 48 by 48 for a field of 40 by 40.
        grid.size = glm::vec2(2.0f * half + 8.0f, 2.0f * half + 8.0f);
        grid.Build();
        // Both texts have to be loaded before anything is looked up below. WorldText defines only
        // the templates W and Pile, so the Orc that MakeWorker asks for must already be there from
        // elsewhere.
        LoadSceneFile(_world.GetEngine(), Testing::SourcePath("assets/scenes/people.json"));
        LoadSceneText(_world.GetEngine(), WorldText(trees, freeUnits, half), "bench-world.json");
        // The result of Find is used unchecked, so the name must stay the one WorldText writes.
        _resources = _world.GetEngine().Find("Resources")->GetComponent<GameResourceManager>();
        _resources->Init(_onUpgradeTower, DataLoader::WorldDataHandler());

        // Must be set before the first MakeStorage, which gives this one template to every
        // storage.
        _unitTemplate = _world.GetEngine().FindTemplate("W")->GetComponent<BaseResource>();
        Consumer& consumer = GameObject::Create("Consumer").AddComponent<Consumer>();
        _consumer = &consumer;
        for (int i = 0; i < storages; ++i) {
            // Storages stand evenly on a circle of 0.6 times half. Four of them with half 20 lie
            // 12 from the origin, at (12, 0), (0, 12), (-12, 0) and (0, -12) in x and z.
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(storages);
            ResourceStorage& storage =
                MakeStorage(i, {0.6f * half * std::cos(angle), 0, 0.6f * half * std::sin(angle)});
            _storages.push_back(&storage);
            consumer.storages.push_back(&storage);
        }
        // Workers start in a square grid over the middle of the field. Five workers with half 20
        // give side 3 and a step of 6.67, so x takes the values -10, -3.33 and 3.33.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(workers))));
        for (int i = 0; i < workers; ++i)
            MakeWorker(i, {-0.5f * half + half * static_cast<float>(i % side) / side, 0,
                           -0.5f * half + half * static_cast<float>(i / side) / side});
    }
    // The upgrade manager was built on the DataLoader's handler, so it goes before the loader is
    // reset.
    ~WorkerScene() {
        _upgrades.reset();
        DataLoader::ResetForTests();
        Log::SetSink(nullptr);
    }

    void Step() { _world.Step(); }
    int Consumed() const { return _consumer->consumed; }
    int Stored() const {
        int total = 0;
        for (ResourceStorage* storage : _storages) total += storage->CountFacticalResources();
        return total;
    }

private:
    // Wires by hand the references a WoodStorage needs, and calls Init last, once the stage,
    // levels and stand places are all in the fields. The constructor must have set _unitTemplate
    // by then.
    ResourceStorage& MakeStorage(int index, const glm::vec3& position) {
        GameObject& object = GameObject::Create("WoodStorage" + std::to_string(index));
        object.GetTransform().SetPosition(position);
        WoodStorage& storage = object.AddComponent<WoodStorage>();
        storage.resourceTemplate = _unitTemplate;
        GameObject& stageObject = GameObject::Create("Stage", &object.GetTransform());
        StorageStage& stage = stageObject.AddComponent<StorageStage>();
        // Twenty slots for the storage's single stage. They are children of the storage object,
        // not of the stage, and none is given a position of its own.
        for (int s = 0; s < 20; ++s)
            stage.resourcePositions.emplace_back(
                &GameObject::Create("Slot", &object.GetTransform()).AddComponent<ResourcePosition>());
        storage.storageStages.emplace_back(&stage);
        storage.overlevelResourcePosition = &GameObject::Create("Overlevel", &object.GetTransform()).GetTransform();
        auto levels = std::make_shared<BuildLevelsInfoList>();
        levels->buildingName = "Wood storage";
        levels->unlimitedUpgrades = true;
        BuildLevelInfo level;
        level.requiredResources.emplace_back(ResourceType::Wood, 2);
        levels->buildLevelInfos.push_back(level);
        storage.buildLevelsInfo = levels;
        auto& stands = object.AddComponent<Morlun::Types::RandomPositionGetterObject>();
        stands.randomPositionGetter.centerTransform = &object.GetTransform();
        stands.randomPositionGetter.positionType = Morlun::Types::PositionType::FromRadius;
        stands.randomPositionGetter.radius = 2.0f;
        stands.randomPositionGetter.lookType = Morlun::Types::LookType::ToPoint;
        stands.randomPositionGetter.lookTargetTransform = &object.GetTransform();
        storage.randomPositionCreator = &stands;
        Morlun::GameData::Loader::BuildingData data;
        data.BuildingLevel = 1;
        storage.Init(data);
        return storage;
    }

    // Adds movement and control to a copy of the Orc template, then connects the parts. Init comes
    // last, after every module and option is in place.
    void MakeWorker(int index, const glm::vec3& position) {
        GameObject& orc = _world.GetEngine().Instantiate(*_world.GetEngine().FindTemplate("Orc"));
        orc.SetName("Orc " + std::to_string(index + 1));
        orc.GetTransform().SetPosition(position);
        auto& move = orc.AddComponent<Game::People::Module::PathfindingMoveModule>();
        move.avoidanceController = &orc.AddComponent<AvoidanceController>();
        move.moveController = &orc.AddComponent<CapsuleMover>();
        move.pathRequester = &orc.AddComponent<PathRequester>();
        PeopleController& worker = orc.AddComponent<PeopleController>();
        // The lookups of Model and TouchTarget are dereferenced at once, so renaming either child
        // in the template breaks this method. The visual module sits on Model, the sound module on
        // the root and the touch module on TouchTarget.
        Transform& model = *orc.GetTransform().Find("Model");
        worker.moveModule = &move;
        worker.visualModule = model.GetGameObject().GetComponent<Game::People::Module::VisualModule>();
        worker.soundModule = orc.GetComponent<Game::People::Module::SoundModule>();
        worker.touchModule =
            orc.GetTransform().Find("TouchTarget")->GetGameObject().GetComponent<Game::People::Module::TouchModule>();
        worker.stackModule.baseResource = model.Find("Body/Torso/BackAnchor");
        worker.stackModule.capacityLevels = {InventoryCapacityLevel{}};
        // Every worker gets the same four options, each with a single value of 1, so workers
        // differ only in index and starting place.
        for (MiningType type : {MiningType::Chop, MiningType::Mining, MiningType::Fishing, MiningType::PickUp}) {
            ResourceMiningOption option;
            option.miningType = type;
            option.resourcePerAction = {1.0f};
            option.maxGetCountCoeff = {1.0f};
            worker.miningOptions.push_back(option);
        }
        // The callbacks capture these two pointers instead of the scene. They see storages through
        // the member vector itself, which keeps its address because a WorkerScene can be neither
        // copied nor moved.
        std::vector<ResourceStorage*>* storages = &_storages;
        GameResourceManager* resources = _resources;
        worker.Init(_upgrades.get(), index, nullptr, nullptr,
                    [storages, resources]() -> PeopleController::InstructionPtr {
                        // Each call of the factory makes a new instruction with three searches: a
                        // storage to fill, a free unit, and a tree.
                        return std::make_shared<FillStoragesInstruction>(
                            WorkState::None, std::nullopt,
                            [storages](const Transform& at) -> ResourceStorage* {
                                // The nearest storage with room, as the buildings manager's search answers.
                                ResourceStorage* nearest = nullptr;
                                float best = 0;
                                // A plain scan over all storages on each search, so its cost grows
                                // with their number. Squared distances are enough to compare: an
                                // offset of (3, 0, 4) counts as 25. On a tie the earlier storage
                                // stays, and null comes back when all are full.
                                for (ResourceStorage* storage : *storages) {
                                    if (storage->IsFill()) continue;
                                    const glm::vec3 d = storage->GetTransform().Position() - at.Position();
                                    const float distance = glm::dot(d, d);
                                    if (!nearest || distance < best) nearest = storage, best = distance;
                                }
                                return nearest;
                            },
                            [resources](const Transform& at, ResourceType type) {
                                return resources->GetNearestBaseResource(at, type);
                            },
                            [resources](const Transform& at, ResourceType type) {
                                return resources->GetNearestContiniousResource(at, type);
                            });
                    });
    }

    // Declared first and therefore destroyed last, after the other members.
    Testing::TestWorld _world;
    Event<int> _onUpgradeTower;
    std::unique_ptr<PeoplesUpgradeManager> _upgrades;
    GameResourceManager* _resources = nullptr;
    BaseResource* _unitTemplate = nullptr;
    std::vector<ResourceStorage*> _storages;
    Consumer* _consumer = nullptr;
};

// The main scene's size: five workers, four storages, the trees and free units of the first
// world levels. Ten seconds of play first, so every worker is busy when measuring starts.
void BM_FrameWithMainSceneWorkers(benchmark::State& state) {
    // The library may call this function several times with growing iteration counts. Each call
    // builds and warms up a fresh scene, outside the timed loop.
    WorkerScene scene(5, 4, 24, 60, 20.0f);
    for (int i = 0; i < 300; ++i) scene.Step();
    for (auto _ : state) scene.Step();
    state.counters["stored"] = scene.Stored();
    state.counters["consumed"] = scene.Consumed();
}
BENCHMARK(BM_FrameWithMainSceneWorkers)->Unit(benchmark::kMillisecond);

// The stress scene: 1,000 workers and 10,000 units lying free, 100 storages, 400 trees.
void BM_FrameWithThousandWorkers(benchmark::State& state) {
    WorkerScene scene(1000, 100, 400, 10000, 90.0f);
    // 150 steps of a thirtieth make five seconds of play before timing.
    for (int i = 0; i < 150; ++i) scene.Step();
    for (auto _ : state) scene.Step();
    state.counters["stored"] = scene.Stored();
    state.counters["consumed"] = scene.Consumed();
}
// A fixed count makes the library run the costly setup once instead of repeating it in search of a
// count. The 60 frames cover two seconds of play, less than the consumer's interval.
BENCHMARK(BM_FrameWithThousandWorkers)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
