#pragma once

#include "platform/core/Event.hpp"
#include "platform/scene/Ref.hpp"

#include <string>

class BaseBuilding;
namespace Morlun::GameData::Loader {
class BuildingData;
}

// One entry of the buildings manager's list: a building of the scene and the two events through
// which the manager hears of it. Made by the manager from its scene list; the manager keeps the
// list unchanged for the whole run, so the handler's address stays valid for its subscriptions.
class BuildingHandler {
public:
    Platform::Ref<BaseBuilding> building;

    // The player started this building.
    Platform::Event<BaseBuilding&> OnBuildCommand;
    // This building completed a level (its level has already risen).
    Platform::Event<BuildingHandler&> OnBuildComplete;

    BuildingHandler() = default;
    explicit BuildingHandler(Platform::Ref<BaseBuilding> handled) : building(std::move(handled)) {}
    // A copy refers to the same building but has no listeners and no subscription of its own.
    BuildingHandler(const BuildingHandler& other) : building(other.building) {}
    BuildingHandler& operator=(const BuildingHandler&) = delete;
    ~BuildingHandler();

    void Init(const Morlun::GameData::Loader::BuildingData& buildingData);
    // The building list calls this when the player picks the building.
    void SelectToBuilding();

    BaseBuilding* Building() const { return building.Get(); }
    std::string BuildingName() const;
    std::string BuildingSummary() const;
    std::string SpriteIcon() const;
    float IconScale() const;

private:
    void Unsubscribe();

    Platform::Event<>::Handle _completeSubscription;
};
