#pragma once

#include "game/buildings/BuildingHandler.hpp"
#include "game/persistence/GameDataHandler.hpp"
#include "game/persistence/SaveRecords.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <vector>

class BaseBuilding;
class Camp;
class ResourceStorage;
class UpgradeWork;
class WorldTower;
namespace Platform {
class GameObject;
}  // namespace Platform

// Owns the scene's buildings: matches each with its entry of the buildings file, restores them,
// passes the player's build command and every completed level on to the rest of the game, writes
// the file after each completion, and tells workers which storage is nearest. Initialised once by
// the game manager's loading routine, after the save files are loaded.
//
// Scene settings: "buildings" (BaseBuilding references; the order is the index into the file,
// so it must not change between releases without a data version change) and "camp".
class BuildingsManager final : public Platform::ComponentBase<BuildingsManager> {
public:
    using BuildingsDataHandler = Morlun::GameData::Loader::GameDataHandler<Morlun::GameData::Loader::AllBuildingsData>;

    std::vector<BuildingHandler> buildings;
    Platform::Ref<::Camp> camp;

    Platform::Event<BaseBuilding&> OnBuildCommand;
    Platform::Event<BuildingHandler&> OnBuildComplete;

    // A clone lists the same buildings but is not initialised.
    // "buildings" lists the buildings in order; their handlers are made when the manager wakes.
    template <typename V>
    void Fields(V& v) {
        v("buildings", _listedBuildings);
        v("camp", camp);
    }

    void Awake() override;

    // A file whose entry count differs from the building count is replaced by one fresh entry
    // per building and saved: levels cannot be matched by position once the list has changed.
    void Init(BuildingsDataHandler* buildingDataHandler);

    std::vector<BuildingHandler>& Buildings() { return buildings; }
    ::Camp* Camp() const { return camp.Get(); }

    // The sum of all building levels (placeholders read 0).
    int CommonBuildingsLevel() const;
    std::vector<ResourceStorage*> AllStorages() const;
    std::vector<ResourceStorage*> ActiveStorages() const;
    std::vector<UpgradeWork*> AllUpgradeWorks() const;
    // The first tower of the list; null when the scene has none.
    ::WorldTower* WorldTower() const;

    // The active storage nearest to currentPoint (3D) of the type (None: any) that has room left
    // (notFilledStorage) or units left (otherwise); null when there is none.
    ResourceStorage* GetNearestStorage(const Platform::GameObject& currentPoint, ResourceType resourceType,
                                       bool notFilledStorage) const;

private:
    // The record a first start has (the loader's default: one entry at level 0, or none).
    static bool IsFirstStartRecord(const Morlun::GameData::Loader::AllBuildingsData& record);
    // The scene's references are resolved only after the fields are read; the handlers are made
    // from them once.
    void MakeHandlers();
    void BuildCommand(BaseBuilding& building);
    void BuildComplete(BuildingHandler& handler);

    std::vector<Platform::Ref<BaseBuilding>> _listedBuildings;
    BuildingsDataHandler* _buildingDataHandler = nullptr;
    bool _initialized = false;
};
