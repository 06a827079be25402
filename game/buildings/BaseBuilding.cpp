/*
 * Drives a building through its constructions as a state machine: Idle, ReadyToBuild while units
 * arrive, StartedBuilding while the timer runs, CompleteBuilding for a moment, then Idle again.
 * StartBuild makes one counter per needed resource and listens to it; delivered units go to a
 * counter, whose event comes back here and retires it once full. When the last one is retired the
 * timer starts, and its end raises the level. Init has to come first, since the level it stores
 * decides which requirements are read and whether this is a first construction. Callbacks that can
 * fire later hold a checked reference to the building instead of a bare pointer.
 */
#include "game/buildings/BaseBuilding.hpp"

#include "game/audio/AudioLink.hpp"
#include "game/audio/SoundController.hpp"
#include "game/buildings/BuildLevelsInfoList.hpp"
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/buildings/GroundBlock.hpp"
#include "game/buildings/TableBuildingProccess.hpp"
#include "game/core/GameManagerState.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/types/Extansions.hpp"
#include "game/types/RandomPositionGetterObject.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/core/Log.hpp"
#include "platform/path/GridObstacle.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/UIAnimation.hpp"

#include <algorithm>
#include <limits>

namespace {

// The requirements of every level in test mode, and its build time.
constexpr int kTestResourceCount = 2;
// Outside test mode this is also the fallback when StartBuildProccess gets no level description.
constexpr float kTestBuildTime = 4.0f;
// How long the completed state is held: long enough to span a frame boundary.
constexpr float kCompleteStateTime = 0.02f;

}  // namespace

// The counters are shared and may outlive the building, so its listeners are taken off them here.
BaseBuilding::~BaseBuilding() {
    for (const Subscription& subscription : _subscriptions)
        subscription.module->OnFillChange.Remove(subscription.handle);
}

void BaseBuilding::LevelsFileFormat::Read(const Platform::SceneNode& node, std::shared_ptr<BuildLevelsInfoList>& out) {
    const std::string& source = node.SourceName();
    // Keeps the path up to and including the last slash: "scenes/town.json" gives "scenes/".
    // Without a slash, npos + 1 wraps to 0 and the folder is empty, so the list name is used as it
    // stands.
    std::string folder = source.substr(0, source.find_last_of('/') + 1);
    auto list = BuildLevelsInfoList::LoadFile(folder + node.AsString());
    if (!list) node.Fail(list.Error());
    out = list.Value();
}

void BaseBuilding::Init(const Morlun::GameData::Loader::BuildingData& buildingData) {
    // Done before the placeholder return, so that a list attached to a placeholder can also ask
    // its building for a level, which is then 0.
    if (buildLevelsInfo) buildLevelsInfo->InitHandledBuilding(*this);
    if (isPlaceholder) return;
    _buildingData = buildingData;
    if (Morlun::Types::RandomPositionGetterObject* positions = randomPositionCreator.Get()) positions->Init();
    // Must follow the copy above, because BuildingLevel reads it. A saved level of 0 leaves the
    // foundation hidden and the obstacle off; 1 or more shows both.
    _isActiveBuilding = BuildingLevel() > 0;
    if (Platform::GameObject* foundation = ground.Get()) foundation->SetActive(_isActiveBuilding);
    // Flattened out of sight until a first construction raises it.
    if (Platform::GameObject* workPlace = firstTimeWorkPlace.Get())
        workPlace->GetTransform().SetLocalScale(glm::vec3(1.0f, 0.0f, 1.0f));
    if (Platform::GridObstacle* obstacle = borderObstacle.Get()) obstacle->SetEnabled(_isActiveBuilding);
    // Blocks cover only sites that have never been built.
    for (const auto& block : destroyedBlocks)
        if (GroundBlock* groundBlock = block.Get()) groundBlock->Init(!_isActiveBuilding);
    // The table is over the building only while it is under construction.
    if (TableBuildingProccess* table = tableBuildingProccess.Get();
        table && _activeBuildProccess == BuildingState::Idle)
        table->HideTable();
    // Comes last, so the derived building finds the shared parts already set for the saved level.
    OnInit(BuildingLevel());
}

void BaseBuilding::StartBuild() {
    if (isPlaceholder) {
        Platform::Log::Error(Name() + ": a placeholder cannot be built");
        return;
    }
    // The short CompleteBuilding state counts as busy too, not just the delivery and the timed
    // build.
    if (_activeBuildProccess != BuildingState::Idle) {
        Platform::Log::Error(Name() + ": a construction is already under way");
        return;
    }
    std::vector<RequiredResourceCount> requirements;
    // Test mode never consults the level list, so a building can be raised past its last described
    // level here.
    if (GameManagerState::IsTest) {
        requirements = {RequiredResourceCount(ResourceType::Wood, kTestResourceCount),
                        RequiredResourceCount(ResourceType::Rock, kTestResourceCount)};
    } else {
        // The current level is the index of the next step: a building at level 0 reads entry 0,
        // which describes the way to level 1.
        std::optional<BuildLevelInfo> next = GetCurrentLevelInfoCost();
        if (!next) {
            Platform::Log::Error(Name() + ": there is no next level to build");
            return;
        }
        requirements = next->requiredResources;
    }

    // Set only after every refusal, so a rejected start leaves the building Idle.
    _activeBuildProccess = BuildingState::ReadyToBuild;
    if (Platform::GridObstacle* obstacle = borderObstacle.Get(); obstacle && !obstacle->Enabled())
        obstacle->SetEnabled(true);

    for (const Subscription& subscription : _subscriptions)
        subscription.module->OnFillChange.Remove(subscription.handle);
    _subscriptions.clear();
    _completedRequirements.clear();
    std::vector<std::shared_ptr<BuildRequiredResourceCountModule>> modules;
    for (const RequiredResourceCount& requirement : requirements) {
        // Passes the level held now, 0 for a first construction; the raised one goes to
        // OnCompleteBuilding at the end.
        Platform::GameObject& anchorParent = OnStartBuilding(BuildingLevel());
        modules.push_back(std::make_shared<BuildRequiredResourceCountModule>(
            requirement.ResourceType(), requirement.Count(), anchorParent.GetTransform()));
    }
    _requiredResources = std::move(modules);

    if (TableBuildingProccess* table = tableBuildingProccess.Get()) table->Init(_requiredResources);

    // True only until the first construction completes, so upgrades skip the foundation's
    // appearance and the work place rising from its flattened scale.
    if (!_isActiveBuilding) {
        if (Platform::GameObject* foundation = ground.Get()) {
            foundation->SetActive(true);
            Platform::UIAnimation* animation = foundation->GetComponent<Platform::UIAnimation>();
            if (animation && !animation->clips.empty()) animation->Play(animation->clips.front().name);
        }
        if (Platform::GameObject* workPlace = firstTimeWorkPlace.Get())
            Platform::Tween::Scale(workPlace->GetTransform(), glm::vec3(1.0f), showTimeWorkPlace)
                .SetEase(Platform::Ease::OutBounce);
    }

    Platform::Ref<BaseBuilding> self(this);
    for (const auto& module : _requiredResources) {
        auto handle = module->OnFillChange.Add([self](BuildRequiredResourceCountModule* requirement, int count) {
            if (BaseBuilding* building = self.Get()) building->BuildingFillChanged(requirement, count);
        });
        // The handle is kept beside its counter because removing the listener needs both.
        _subscriptions.push_back({module, handle});
    }
}

// Scans for the smallest remaining need: with 3 wood and 1 rock outstanding it returns rock. It
// skips on IsFill, while BuildingFillChanged retires on IsFillFactical, so a fully booked
// requirement can be passed over here and still be in the list until its units land.
std::optional<RequiredResourceCount> BaseBuilding::BuildingGetFirstRequiredResource() const {
    const std::shared_ptr<BuildRequiredResourceCountModule>* first = nullptr;
    for (const auto& module : _requiredResources) {
        if (module->IsFill()) continue;
        // Strictly fewer: the earliest requirement wins a tie.
        if (!first || module->CountRequirableResources() < (*first)->CountRequirableResources()) first = &module;
    }
    if (!first) return std::nullopt;
    return RequiredResourceCount(*first);
}

void BaseBuilding::BuildingSetResource(BaseResource& resource) {
    for (const auto& module : _requiredResources) {
        if (module->GetResourceType() != resource.ResourceType()) continue;
        module->SetOnePosition(resource, false);
        // Return at once: should the hand-over report a full counter, BuildingFillChanged erases
        // from the very vector this loop is walking.
        return;
    }
    Platform::Log::Error(Name() + ": a unit of " + std::string(ResourceTypeName(resource.ResourceType())) +
                         " was handed over that no requirement needs");
}

// Matches by object, not by resource type, and does nothing if the counter is no longer listed.
// Erasing the entry drops one owner, so the caller must make sure another one keeps the
// requirement alive.
void BaseBuilding::Unsubscribe(BuildRequiredResourceCountModule& requirement) {
    auto it = std::find_if(_subscriptions.begin(), _subscriptions.end(),
                           [&requirement](const Subscription& s) { return s.module.get() == &requirement; });
    if (it == _subscriptions.end()) return;
    requirement.OnFillChange.Remove(it->handle);
    _subscriptions.erase(it);
}

// Runs on each fill change but acts only when a counter is really full. With 2 wood and 2 rock,
// the second wood to land retires wood and leaves rock; the second rock empties the list and
// starts the timed build.
void BaseBuilding::BuildingFillChanged(BuildRequiredResourceCountModule* requirement, int count) {
    (void)count;
    if (!requirement || !requirement->IsFillFactical()) return;
    auto it = std::find_if(_requiredResources.begin(), _requiredResources.end(),
                           [requirement](const auto& module) { return module.get() == requirement; });
    // A counter that was already retired is ignored, so a repeated event cannot start the build
    // twice.
    if (it == _requiredResources.end()) return;
    Unsubscribe(*requirement);
    requirement->DestroyPositions();
    // Copied before the erase, which invalidates the iterator.
    _completedRequirements.push_back(*it);
    _requiredResources.erase(it);
    if (_requiredResources.empty()) StartBuildProccess();
}

void BaseBuilding::StartBuildProccess() {
    float buildTime = kTestBuildTime;
    if (!GameManagerState::IsTest) {
        // The level has not risen yet, so this is the same entry whose resources StartBuild asked
        // for.
        std::optional<BuildLevelInfo> level = GetCurrentLevelInfoCost();
        buildTime = level ? level->buildTime : kTestBuildTime;
    }
    Platform::Ref<BaseBuilding> self(this);
    auto complete = [self] {
        if (BaseBuilding* building = self.Get()) building->CompleteBuildProccess();
    };
    // Both branches end in the same completion. Without a table, a tween with an empty setter
    // serves purely as the timer.
    if (TableBuildingProccess* table = tableBuildingProccess.Get())
        table->Build(buildTime).OnComplete(complete);
    else
        Platform::Tween::Float(0.0f, 1.0f, buildTime, [](float) {})
            .SetEase(Platform::Ease::Linear)
            .SetTarget(this)
            .OnComplete(complete);
    _activeBuildProccess = BuildingState::StartedBuilding;
}

// The order matters: the level rises before OnCompleteBuilding, which is given the new value, and
// the state changes before listeners are told.
void BaseBuilding::CompleteBuildProccess() {
    if (!_isActiveBuilding) {
        _isActiveBuilding = true;
        // Folds the work place flat again in half the time it took to rise, 0.35 seconds with the
        // default of 0.7.
        if (Platform::GameObject* workPlace = firstTimeWorkPlace.Get())
            Platform::Tween::Scale(workPlace->GetTransform(), glm::vec3(1.0f, 0.0f, 1.0f), showTimeWorkPlace * 0.5f)
                .SetEase(Platform::Ease::Linear);
    }
    Platform::Ref<Game::Audio::AudioLink> sound = Morlun::Types::Extansions::GetRandonElement(buildingCompleteSounds);
    if (sound) Game::Audio::SoundController::PlaySound(sound, false);
    // Saturates: the level is whatever the file held, and it must never wrap to a negative one.
    if (_buildingData.BuildingLevel < std::numeric_limits<int32_t>::max()) _buildingData.BuildingLevel += 1;
    OnCompleteBuilding(BuildingLevel());
    _activeBuildProccess = BuildingState::CompleteBuilding;
    if (TableBuildingProccess* table = tableBuildingProccess.Get()) table->HideTable();
    // Only the completed state is cleared: a construction started meanwhile keeps its own.
    Platform::Ref<BaseBuilding> self(this);
    Platform::Tween::DelayedCall(
        kCompleteStateTime,
        [self] {
            BaseBuilding* building = self.Get();
            if (building && building->_activeBuildProccess == BuildingState::CompleteBuilding)
                building->_activeBuildProccess = BuildingState::Idle;
        },
        false);
    // Listeners see the new level and the CompleteBuilding state; a StartBuild called directly
    // from one is refused, as Idle returns only with the delayed call.
    OnBuildComplete.Invoke();
}

Platform::Routine BaseBuilding::WaitForStartBuild() {
    if (_activeBuildProccess != BuildingState::ReadyToBuild) co_return;
    Platform::Ref<BaseBuilding> self(this);
    // Captures the checked reference, not this, because the waiting routine can outlast the
    // building; a destroyed building ends the wait.
    auto started = [self] { return !self || self->_activeBuildProccess != BuildingState::ReadyToBuild; };
    // A named awaiter: g++ 12 destroys one made inside the co_await expression twice.
    Platform::WaitUntil wait(started);
    co_await wait;
}

Platform::Routine BaseBuilding::WaitForCompleteBuild() {
    // Also returns at once while resources are still being brought, so a worker has to go through
    // WaitForStartBuild first.
    if (_activeBuildProccess != BuildingState::StartedBuilding) co_return;
    Platform::Ref<BaseBuilding> self(this);
    auto completed = [self] { return !self || self->_activeBuildProccess != BuildingState::StartedBuilding; };
    Platform::WaitUntil wait(completed);
    co_await wait;
}

// Gathers the blocks that are active at this moment before drawing, so the random pick cannot fall
// on a cleared block or an empty reference.
GroundBlock* BaseBuilding::GetGroundBlock() const {
    std::vector<GroundBlock*> active;
    for (const auto& block : destroyedBlocks)
        if (GroundBlock* groundBlock = block.Get(); groundBlock && groundBlock->IsActive())
            active.push_back(groundBlock);
    return Morlun::Types::Extansions::GetRandonElement(active);
}

Morlun::Types::MoveTargetPoint BaseBuilding::GetRandomPosition() {
    if (Morlun::Types::RandomPositionGetterObject* positions = randomPositionCreator.Get())
        return positions->GetRandomPosition();
    // Without a position source, the building's own position fills both parts of the target.
    glm::vec3 position = GetTransform().Position();
    return Morlun::Types::MoveTargetPoint(position, position);
}

// None without a list, or past its end unless upgrades are unlimited. Then the last entry is
// scaled: with 3 entries, a last count of 10 and a factor of 1.5, level 3 asks for 15 and level 4
// for 30.
std::optional<BuildLevelInfo> BaseBuilding::GetCurrentLevelInfoCost() const {
    if (!buildLevelsInfo) return std::nullopt;
    return buildLevelsInfo->GetBuildLevelInfo(BuildingLevel());
}

// Only a placeholder may be configured without a list, so this and the getters below fall back to
// neutral values.
std::string BaseBuilding::BuildingName() const {
    return buildLevelsInfo ? buildLevelsInfo->buildingName : std::string();
}
std::string BaseBuilding::BuildingSummary() const {
    return buildLevelsInfo ? buildLevelsInfo->buildingSummary : std::string();
}
std::string BaseBuilding::SpriteIcon() const {
    return buildLevelsInfo ? buildLevelsInfo->spriteIcon : std::string();
}
float BaseBuilding::IconScale() const {
    return buildLevelsInfo ? buildLevelsInfo->iconScale : 1.0f;
}
