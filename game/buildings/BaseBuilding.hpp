#pragma once

#include "game/buildings/BuildingState.hpp"
#include "game/buildings/BuildLevelInfo.hpp"
#include "game/buildings/RequiredResourceCount.hpp"
#include "game/persistence/SaveRecords.hpp"
#include "game/types/MoveTargetPoint.hpp"
#include "platform/core/Event.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class GameObject;
class GridObstacle;
class SceneNode;
}  // namespace Platform
namespace Game::Audio {
class AudioLink;
}
namespace Morlun::Types {
class RandomPositionGetterObject;
}

class BaseResource;
class BuildLevelsInfoList;
class BuildRequiredResourceCountModule;
class GroundBlock;
class TableBuildingProccess;

// A building with levels: level 0 is not built, each construction adds one. The player starts a
// construction, workers bring what the next level needs (one requirement counter per resource),
// and once the last unit has landed the construction table times the build; then the level rises.
// The level is the building's only persistent state.
//
// The kinds of building (storages, the tower, the workbench, upgrade buildings, placeholders)
// implement the three reactions below. Initialised once by the buildings manager.
class BaseBuilding : public Platform::Component {
public:
    std::shared_ptr<BuildLevelsInfoList> buildLevelsInfo;
    std::vector<Platform::Ref<GroundBlock>> destroyedBlocks;
    Platform::Ref<Platform::GameObject> ground;
    Platform::Ref<Platform::GameObject> firstTimeWorkPlace;
    float showTimeWorkPlace = 0.7f;
    Platform::Ref<Platform::GridObstacle> borderObstacle;
    Platform::Ref<TableBuildingProccess> tableBuildingProccess;
    Platform::Ref<Morlun::Types::RandomPositionGetterObject> randomPositionCreator;
    std::vector<Platform::Ref<Game::Audio::AudioLink>> buildingCompleteSounds;
    bool isPlaceholder = false;

    Platform::Event<> OnBuildComplete;

    // A clone takes the configuration only: no level, no construction, no listeners.
    template <typename V>
    void Fields(V& v) {
        v("buildLevelsInfo", buildLevelsInfo, LevelsFileFormat());
        v("destroyedBlocks", destroyedBlocks);
        v("ground", ground);
        v("firstTimeWorkPlace", firstTimeWorkPlace);
        v("showTimeWorkPlace", showTimeWorkPlace);
        v("borderObstacle", borderObstacle);
        v("tableBuildingProccess", tableBuildingProccess);
        v("randomPositionCreator", randomPositionCreator);
        v("buildingCompleteSounds", buildingCompleteSounds);
        v("isPlaceholder", isPlaceholder);
        v.Check(buildLevelsInfo || isPlaceholder, "\"buildLevelsInfo\" (a level list file) is required");
    }
    // The level list file, relative to the scene file.
    struct LevelsFileFormat {
        static void Read(const Platform::SceneNode& node, std::shared_ptr<BuildLevelsInfoList>& out);
    };

    ~BaseBuilding() override;

    // The building keeps its own copy of the save entry; the buildings manager reads it back
    // through GetBuildingData when it writes the file.
    void Init(const Morlun::GameData::Loader::BuildingData& buildingData);
    // Begins the next level. Refused (with an error) for a placeholder, during a construction, or
    // when there is no next level.
    void StartBuild();
    // The open requirement a worker should serve next: the one needing fewest further units,
    // the earliest on ties; none when every requirement is fully booked.
    std::optional<RequiredResourceCount> BuildingGetFirstRequiredResource() const;
    // A worker hands over one unit: the first requirement of its type receives it.
    void BuildingSetResource(BaseResource& resource);

    // For workers: wait while the resources are brought; wait while the construction runs.
    Platform::Routine WaitForStartBuild();
    Platform::Routine WaitForCompleteBuild();

    GroundBlock* GetGroundBlock() const;
    Morlun::Types::MoveTargetPoint GetRandomPosition();
    // The description of the next level, or none after the last one.
    std::optional<BuildLevelInfo> GetCurrentLevelInfoCost() const;

    std::string BuildingName() const;
    std::string BuildingSummary() const;
    std::string SpriteIcon() const;
    float IconScale() const;
    bool IsPlaceholder() const { return isPlaceholder; }
    int BuildingLevel() const { return isPlaceholder ? 0 : _buildingData.BuildingLevel; }
    bool IsActiveBuilding() const { return _isActiveBuilding; }
    BuildingState ActiveBuildProccess() const { return _activeBuildProccess; }
    const Morlun::GameData::Loader::BuildingData& GetBuildingData() const { return _buildingData; }
    const std::vector<std::shared_ptr<BuildRequiredResourceCountModule>>& RequiredResources() const {
        return _requiredResources;
    }

protected:
    // Set up the visuals for the saved level.
    virtual void OnInit(int buildingLevel) = 0;
    // The parent of a requirement's anchor for the level about to be built (once per requirement).
    virtual Platform::GameObject& OnStartBuilding(int buildesLevel) = 0;
    virtual void OnCompleteBuilding(int newBuildingLevel) = 0;

private:
    struct Subscription {
        std::shared_ptr<BuildRequiredResourceCountModule> module;
        Platform::Event<BuildRequiredResourceCountModule*, int>::Handle handle;
    };

    void BuildingFillChanged(BuildRequiredResourceCountModule* requirement, int count);
    void StartBuildProccess();
    void CompleteBuildProccess();
    void Unsubscribe(BuildRequiredResourceCountModule& requirement);

    Morlun::GameData::Loader::BuildingData _buildingData;
    bool _isActiveBuilding = false;
    BuildingState _activeBuildProccess = BuildingState::Idle;
    std::vector<std::shared_ptr<BuildRequiredResourceCountModule>> _requiredResources;
    std::vector<Subscription> _subscriptions;
    // Requirements that have just been completed stay alive until the next construction: the
    // last one is dropped while its own landing callback is still running.
    std::vector<std::shared_ptr<BuildRequiredResourceCountModule>> _completedRequirements;
};
