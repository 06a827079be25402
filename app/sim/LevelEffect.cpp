/*
 * Reads the values a level or an upgrade can move from the running game into a GameEffects, and
 * compares two such readings. A reading walks the workers, the buildings with their active
 * storages and the world levels, and keeps nothing between calls. Numbers go into flat lists
 * without labels, so a comparison relies on both readings appending in the same order. The
 * comparison yields a list of words, which the last step joins into text.
 */
#include "app/sim/LevelEffect.hpp"

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/ResourceStorage.hpp"
#include "game/buildings/TableBuildingProccess.hpp"
#include "game/people/module/PathfindingMoveModule.hpp"
#include "game/people/module/VisualModule.hpp"
#include "game/people/PeopleController.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/resources/world/GameResourceManager.hpp"

namespace App::Sim {

namespace {

// The tribe's values are the same for every worker; the first one stands for all.
const PeopleController* FirstWorker(const PeoplesManager* peoples) {
    if (!peoples) return nullptr;
    for (const Platform::Ref<PeopleController>& worker : peoples->peoples)
        if (worker) return worker.Get();
    return nullptr;
}

// Without an upgrade manager both chopping speeds are read at level 0. A module the worker lacks
// adds no entry, so a module that appears between two readings shows up as a changed speed.
void ReadWorker(const PeopleController& worker, const PeoplesUpgradeManager* upgrades, GameEffects& out) {
    const int wood = upgrades ? upgrades->GetUpgradeLevel(PeopleUpgradeType::SpeedGetWood) : 0;
    const int rock = upgrades ? upgrades->GetUpgradeLevel(PeopleUpgradeType::SpeedGetRock) : 0;
    if (const Game::People::Module::VisualModule* visual = worker.visualModule.Get()) {
        out.speeds.push_back(visual->GetSpeedLevel(visual->woodChopSpeedLevels, wood));
        out.speeds.push_back(visual->GetSpeedLevel(visual->rockChopSpeedLevels, rock));
    }
    if (const Game::People::Module::PathfindingMoveModule* move = worker.moveModule.Get())
        out.speeds.push_back(move->speed);
    for (const Platform::EnumName<ResourceType>& type : EnumNames(ResourceType{}))
        out.capacities.push_back(static_cast<float>(worker.stackModule.MaxResourceCount(type.value)));
    for (const ResourceMiningOption& option : worker.miningOptions) {
        out.capacities.push_back(option.GetResourcePerAction());
        out.capacities.push_back(option.GetMaxGetCountCoeff());
    }
}

}  // namespace

GameEffects ReadGameEffects(BuildingsManager* buildings, const PeoplesManager* peoples,
                            const GameResourceManager* resources) {
    GameEffects out;
    // Waiting and active workers count alike, so tapping a waiting worker does not look like a
    // gain.
    if (peoples)
        for (const Platform::Ref<PeopleController>& worker : peoples->peoples)
            if (worker && (worker->IsActive() || worker->IsAwaitActivate())) ++out.workers;
    // A null peoples gives no first worker, so the dereference inside the condition's body is
    // reached only with a valid pointer.
    if (const PeopleController* worker = FirstWorker(peoples)) ReadWorker(*worker, peoples->UpgradeManager(), out);
    out.capacities.push_back(PeoplesUpgradeManager::CanFishing() ? 1.0f : 0.0f);
    if (buildings) {
        // Only the first building found with a table process adds its factor; the flag keeps the
        // list at one such entry however many buildings have one.
        bool table = false;
        for (BuildingHandler& handler : buildings->Buildings()) {
            const BaseBuilding* building = handler.Building();
            if (!building) continue;
            if (!table && building->tableBuildingProccess) {
                out.speeds.push_back(building->tableBuildingProccess->GetBuildTimeReduce());
                table = true;
            }
            const std::optional<BuildLevelInfo> next = building->GetCurrentLevelInfoCost();
            if (next && next->IsAwailable()) out.unlocked.insert(building->Name());
        }
        // Capacities add up per type: two storages of one type with 10 and 15 slots give 25. A
        // type without an active storage has no key at all.
        for (const ResourceStorage* storage : buildings->ActiveStorages())
            out.slots[storage->StorageType()] += storage->MaxCapacity();
    }
    if (resources)
        for (const Platform::Ref<WorldLevelResources>& level : resources->worldLevelResources)
            if (level && level->IsActive) ++out.worldLevel;
    return out;
}

std::vector<std::string> WhatChanged(const GameEffects& before, const GameEffects& after) {
    std::vector<std::string> changed;
    if (after.workers != before.workers) changed.emplace_back("worker");
    // The lists are compared whole and exactly: a different length or any differing value counts,
    // a drop as well as a rise.
    if (after.speeds != before.speeds) changed.emplace_back("speed");
    if (after.capacities != before.capacities) changed.emplace_back("capacity");
    if (after.slots != before.slots) changed.emplace_back("slots");
    if (after.worldLevel != before.worldLevel) changed.emplace_back("world level");
    // Only names that are new count; a building that leaves the set is no change. The loop stops
    // at the first, so "unlock" appears at most once.
    for (const std::string& name : after.unlocked)
        if (!before.unlocked.count(name)) {
            changed.emplace_back("unlock");
            break;
        }
    return changed;
}

std::string ChangedText(const std::vector<std::string>& changed) {
    if (changed.empty()) return "nothing";
    std::string text;
    for (const std::string& what : changed) text += (text.empty() ? "" : ", ") + what;
    return text;
}

}  // namespace App::Sim
