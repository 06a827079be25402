/*
 * Runs the tribe as a whole: it wires the workers to the save data, offers new ones as the tower
 * grows, and turns a building or an idle moment into instructions. Init comes first, since it
 * stores the managers that the other methods read and hands the workers callbacks for idle orders
 * and start positions. From then on control arrives through events: a tower upgrade leads to
 * SetNewPeopleAwailable, and a worker sitting down leads to CheckHaventWorks. Build remembers the
 * last building, so a worker who joins later can be given the same order through
 * GetStartedInstruction.
 */
#include "game/people/PeoplesManager.hpp"

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/Camp.hpp"
#include "game/buildings/UpgradeWork.hpp"
#include "game/buildings/WorldTower.hpp"
#include "game/people/instructions/ActivateOrcInstruction.hpp"
#include "game/people/instructions/BuildingInstruction.hpp"
#include "game/people/instructions/IdleInstruction.hpp"
#include "game/people/instructions/MoveInstruction.hpp"
#include "game/people/upgrades/PeoplesUpgradeCostList.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/scene/Transform.hpp"

#include <algorithm>

using Morlun::Types::MoveTargetPoint;

// The price list's path is relative to the scene file's folder: a node holding "prices.txt" in
// "scenes/main.scene" loads "scenes/prices.txt". With no slash in the source name, find_last_of
// gives npos, which plus one wraps to 0, so the folder is empty and the name is used as it stands.
// A load error is reported on the node that named the list.
void PeoplesManager::CostListFileFormat::Read(const Platform::SceneNode& node,
                                              std::shared_ptr<const PeoplesUpgradeCostList>& out) {
    const std::string& source = node.SourceName();
    const std::string folder = source.substr(0, source.find_last_of('/') + 1);
    auto list = PeoplesUpgradeCostList::LoadFile(folder + node.AsString());
    if (!list) node.Fail(list.Error());
    out = std::make_shared<const PeoplesUpgradeCostList>(list.Value());
}

// The tower may be destroyed before this manager, and the reference then tests false. It also
// tests false when Init never ran, so there is no subscription to remove.
PeoplesManager::~PeoplesManager() {
    if (_worldTower) _worldTower->OnUpgradeTower.Remove(_towerSubscription);
}

void PeoplesManager::Init(WorldTower& worldTower, PeoplesDataHandler* peoplesDataHandler,
                          GameResourceManager* gameResources, BuildingsManager* buildingsManager) {
    _worldTower = Platform::Ref<WorldTower>(&worldTower);
    Platform::Ref<PeoplesManager> self(this);
    // The callback holds a scene reference instead of a bare this, so a call after the manager is
    // destroyed does nothing. The callbacks below follow the same rule.
    _towerSubscription = worldTower.OnUpgradeTower.Add([self](int level) {
        if (self) self->SetNewPeopleAwailable(level);
    });

    std::vector<UpgradeWorkLink*> upgradeWorks;
    if (buildingsManager)
        for (UpgradeWork* work : buildingsManager->AllUpgradeWorks()) upgradeWorks.push_back(work);
    _peoplesDataHandler = peoplesDataHandler;
    _upgradeManager = std::make_unique<PeoplesUpgradeManager>(peoplesDataHandler, upgradeWorks, upgradeCostList.get());
    // Comes before the workers' Init, because each of them is tied to its save entry by its index
    // in this list.
    _upgradeManager->CheckForInitData(static_cast<int>(peoples.size()));

    _gameResources = Platform::Ref<GameResourceManager>(gameResources);
    _buildingManager = Platform::Ref<BuildingsManager>(buildingsManager);

    // Both callbacks read the managers stored just above, so those are set before any worker
    // receives them. Each call builds a fresh instruction or position from the state at that
    // moment.
    auto idle = [self]() -> InstructionPtr { return self ? self->CreateIdleBehaviourInstruction() : nullptr; };
    auto startPosition = [self]() {
        return self ? self->GetStartPosition() : MoveTargetPoint(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    };
    for (size_t i = 0; i < peoples.size(); ++i) {
        PeopleController* people = peoples[i].Get();
        if (!people) {
            Platform::Log::Error(Name() + ": worker " + std::to_string(i) + " of the list is missing");
            // A missing worker leaves its index unused, so those after it keep their own save
            // entries: with slot 1 empty, the third worker still has index 2.
            continue;
        }
        people->Init(_upgradeManager.get(), static_cast<int>(i), nullptr, startPosition, idle);
        people->OnHaventWork.Add([self] {
            if (self) self->CheckHaventWorks();
        });
    }
    // Each tower level lets one more worker join, and the workers file records it on a write of
    // its own: a game that ends between the buildings file's write and that one keeps the tower's
    // level without its worker, who would never be offered again. The missing ones wait to join.
    const int due = std::min(worldTower.BuildingLevel() + 1, static_cast<int>(peoples.size()));
    // Waiting workers count as joined here. At level 2 with five workers, due is 3; if one is
    // active and one waits, a single call below makes up the difference.
    int joined = 0;
    for (const auto& people : peoples)
        if (people && (people->IsActive() || people->IsAwaitActivate())) ++joined;
    if (joined < due)
        Platform::Log::Warning(Name() + ": the workers file holds " + std::to_string(joined) +
                               " workers for the tower's level " + std::to_string(worldTower.BuildingLevel()) +
                               "; the missing ones wait to join");
    // The counter rises on every pass, whether or not a worker was found to offer, so empty slots
    // in the list cannot keep the loop running.
    for (; joined < due; ++joined) SetNewPeopleAwailable(worldTower.BuildingLevel());
    if (PeopleController* reward = rewardPeople.Get()) {
        reward->Init(_upgradeManager.get(), idle);
        reward->OnStartPosition.Add([self] {
            if (self) self->OnRewardPeopleIsReady.Invoke();
        });
    }
}

// Builds a new list on each call, so a caller can give orders while walking it even if that
// changes who is active.
std::vector<PeopleController*> PeoplesManager::GetActivePeoples() const {
    std::vector<PeopleController*> active;
    if (rewardPeople && rewardPeople->IsActive()) active.push_back(rewardPeople.Get());
    for (const auto& people : peoples)
        if (people && people->IsActive()) active.push_back(people.Get());
    return active;
}

// Tries three places in turn: beside the one active worker, a random place at the camp, then the
// manager's own position. The second point of the result lies one unit ahead along the facing
// direction. If the upgrade manager counts one active worker but none in the list is active, the
// search moves on to the camp.
MoveTargetPoint PeoplesManager::GetStartPosition() {
    if (_upgradeManager && _upgradeManager->ActivePeopleCount() == 1) {
        for (const auto& people : peoples)
            if (people && people->IsActive()) {
                const Platform::Transform& t = people->GetTransform();
                return MoveTargetPoint(t.Position(), t.Position() + t.Forward());
            }
    }
    ::Camp* camp = _buildingManager ? _buildingManager->Camp() : nullptr;
    if (camp) return camp->GetRandomPosition();
    return MoveTargetPoint(GetTransform().Position(), GetTransform().Position() + GetTransform().Forward());
}

// Offers at most one worker per call, the first in list order that is neither active nor waiting.
// The limit is worldLevel + 1 active workers: at level 2, a third may still be offered when two
// are active, and with three the call returns without saving. Waiting workers do not count towards
// this limit.
void PeoplesManager::SetNewPeopleAwailable(int worldLevel) {
    int active = 0;
    for (const auto& people : peoples)
        if (people && people->IsActive()) ++active;
    if (active >= worldLevel + 1) return;
    for (const auto& people : peoples) {
        if (!people || people->IsActive() || people->IsAwaitActivate()) continue;
        Platform::Log::Error("ACTIVATE PEOPLE   " + people->Name());
        Platform::Ref<PeoplesManager> self(this);
        // The first order is passed as a getter, so it reflects the building under way when the
        // worker asks for it, which can be long after this call.
        people->SetAwailable(CreateActivateOrcBehaviourInstruction(),
                             [self]() -> InstructionPtr { return self ? self->GetStartedInstruction() : nullptr; });
        break;
    }
    if (_upgradeManager) _upgradeManager->Save();
}

void PeoplesManager::Build(BaseBuilding& building) {
    // Stored before the orders go out, and kept afterwards for IsBuildProccess and for workers who
    // join midway. Each active worker gets an instruction object of its own, since an instruction
    // may carry one worker's progress.
    _lastBuilding = Platform::Ref<BaseBuilding>(&building);
    for (PeopleController* people : GetActivePeoples()) people->SetBehaviour(CreateBuildingInstruction(building));
}

// Null means there is nothing to build: no building was ordered yet, it has been destroyed, or its
// process is back to Idle.
PeoplesManager::InstructionPtr PeoplesManager::GetStartedInstruction() {
    if (_lastBuilding && _lastBuilding->ActiveBuildProccess() != BuildingState::Idle)
        return CreateBuildingInstruction(*_lastBuilding);
    return nullptr;
}

bool PeoplesManager::IsBuildProccess() const {
    return _lastBuilding && _lastBuilding->ActiveBuildProccess() != BuildingState::Idle;
}

void PeoplesManager::ActivateRewardPeople(float duration) {
    if (!rewardPeople) return;
    ::Camp* camp = _buildingManager ? _buildingManager->Camp() : nullptr;
    // Without a camp the target is the worker's present position, so it has nowhere to walk.
    const MoveTargetPoint target =
        camp ? camp->GetRandomPosition()
             : MoveTargetPoint(rewardPeople->GetTransform().Position(), rewardPeople->GetTransform().Position());
    Platform::Ref<PeoplesManager> self(this);
    rewardPeople->SetAwailableFromReward(
        std::make_shared<MoveInstruction>(target, 0.0f),
        [self]() -> InstructionPtr { return self ? self->GetStartedInstruction() : nullptr; }, duration);
}

void PeoplesManager::DeactivateRewardPeople() {
    if (rewardPeople) rewardPeople->Deactivate();
}

// One worker who still has work is enough to hold the event back. It can fire again each time a
// regular worker sits down while the rest are resting.
void PeoplesManager::CheckHaventWorks() {
    const std::vector<PeopleController*> active = GetActivePeoples();
    for (PeopleController* people : active)
        if (!people->HasntWork()) return;
    OnHaventWorks.Invoke();
}

// The searches capture references to the managers, not this object, so the instruction can outlive
// the manager. If a manager is gone, its search returns null, the same as finding nothing. The
// placement is passed in at each call, so the nearest unit is measured from where the worker is
// then.
PeoplesManager::InstructionPtr PeoplesManager::CreateBuildingInstruction(BaseBuilding& building) {
    Platform::Ref<BuildingsManager> buildings = _buildingManager;
    Platform::Ref<GameResourceManager> resources = _gameResources;
    return std::make_shared<BuildingInstruction>(
        WorkState::Neccessary, Platform::Ref<BaseBuilding>(&building),
        [buildings](const Platform::Transform& at, ResourceType type) -> ResourceStorage* {
            return buildings ? buildings->GetNearestStorage(at.GetGameObject(), type, false) : nullptr;
        },
        [resources](const Platform::Transform& at, ResourceType type) -> BaseResource* {
            return resources ? resources->GetNearestBaseResource(at, type) : nullptr;
        },
        [resources](const Platform::Transform& at, ResourceType type) -> BaseContiniouslyResource* {
            return resources ? resources->GetNearestContiniousResource(at, type) : nullptr;
        });
}

// Differs from the building order in its storage search, which takes no resource type from the
// instruction and passes ResourceType::None with the last flag set. The resource searches are the
// same.
PeoplesManager::InstructionPtr PeoplesManager::CreateIdleBehaviourInstruction() {
    Platform::Ref<BuildingsManager> buildings = _buildingManager;
    Platform::Ref<GameResourceManager> resources = _gameResources;
    return std::make_shared<IdleInstruction>(
        Platform::Ref<::Camp>(buildings ? buildings->Camp() : nullptr),
        [buildings](const Platform::Transform& at) -> ResourceStorage* {
            return buildings ? buildings->GetNearestStorage(at.GetGameObject(), ResourceType::None, true) : nullptr;
        },
        [resources](const Platform::Transform& at, ResourceType type) -> BaseResource* {
            return resources ? resources->GetNearestBaseResource(at, type) : nullptr;
        },
        [resources](const Platform::Transform& at, ResourceType type) -> BaseContiniouslyResource* {
            return resources ? resources->GetNearestContiniousResource(at, type) : nullptr;
        });
}

PeoplesManager::InstructionPtr PeoplesManager::CreateActivateOrcBehaviourInstruction() {
    return std::make_shared<ActivateOrcInstruction>(
        Platform::Ref<::Camp>(_buildingManager ? _buildingManager->Camp() : nullptr));
}
