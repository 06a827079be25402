#include "game/buildings/BuildingHandler.hpp"

#include "game/buildings/BaseBuilding.hpp"

BuildingHandler::~BuildingHandler() {
    Unsubscribe();
}

void BuildingHandler::Unsubscribe() {
    if (BaseBuilding* target = building.Get(); target && _completeSubscription)
        target->OnBuildComplete.Remove(_completeSubscription);
    _completeSubscription = {};
}

void BuildingHandler::Init(const Morlun::GameData::Loader::BuildingData& buildingData) {
    BaseBuilding* target = building.Get();
    if (!target) return;
    target->Init(buildingData);
    Unsubscribe();
    // A placeholder is never built, so it has no completion to pass on.
    if (!target->IsPlaceholder())
        _completeSubscription = target->OnBuildComplete.Add([this] { OnBuildComplete.Invoke(*this); });
}

void BuildingHandler::SelectToBuilding() {
    BaseBuilding* target = building.Get();
    if (!target) return;
    const BuildingState before = target->ActiveBuildProccess();
    const bool couldStart = before != BuildingState::ReadyToBuild && before != BuildingState::StartedBuilding;
    target->StartBuild();
    // A refused start (a placeholder, no next level, a construction under way) sends nobody:
    // the building list would otherwise stay locked waiting for a completion that never comes.
    if (!couldStart || target->ActiveBuildProccess() != BuildingState::ReadyToBuild) return;
    OnBuildCommand.Invoke(*target);
}

std::string BuildingHandler::BuildingName() const {
    return building ? building->BuildingName() : std::string();
}
std::string BuildingHandler::BuildingSummary() const {
    return building ? building->BuildingSummary() : std::string();
}
std::string BuildingHandler::SpriteIcon() const {
    return building ? building->SpriteIcon() : std::string();
}
float BuildingHandler::IconScale() const {
    return building ? building->IconScale() : 1.0f;
}
