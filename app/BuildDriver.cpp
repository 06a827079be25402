/*
 * Works through a list of building names, placing one order at a time and reporting to the given
 * stream. Update runs after each frame: once the game is initialized it hooks the build-complete
 * event, then it taps waiting workers and, with no order open, lets OrderNext take the next name.
 * BuildComplete closes the open order from that event, so the following name is taken on a later
 * Update. UnknownNames and KnownNames need no driver and check names beforehand.
 */
#include "app/BuildDriver.hpp"

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/BuildLevelInfo.hpp"
#include "game/core/GameManager.hpp"
#include "game/people/module/TouchModule.hpp"
#include "game/people/PeopleController.hpp"
#include "platform/scene/Engine.hpp"

#include <fmt/format.h>

namespace App {

namespace {

// Handlers without a building are passed over, the name must match exactly, and the first match
// wins.
BuildingHandler* FindHandler(BuildingsManager& buildings, const std::string& name) {
    for (BuildingHandler& handler : buildings.Buildings())
        if (handler.Building() && handler.Building()->Name() == name) return &handler;
    return nullptr;
}

// Why the building list would not offer the building now; empty when it would.
std::string WhyNot(const BaseBuilding& building) {
    if (building.IsPlaceholder()) return "it is a placeholder";
    if (building.ActiveBuildProccess() != BuildingState::Idle) return "a construction of it is under way";
    const std::optional<BuildLevelInfo> next = building.GetCurrentLevelInfoCost();
    if (!next) return "it has no further level";
    if (!next->IsAwailable()) return next->GetRequiredInfoText();
    return {};
}

}  // namespace

BuildDriver::BuildDriver(std::vector<std::string> names, std::FILE* out) : _names(std::move(names)), _out(out) {}

// The event handler captures this, so it has to go before the driver does. If Update never
// subscribed, _buildings is empty and there is nothing to remove.
BuildDriver::~BuildDriver() {
    if (BuildingsManager* buildings = _buildings.Get()) buildings->OnBuildComplete.Remove(_subscription);
}

// Without a BuildingsManager every name counts as unknown. Order and repeats are kept, so the
// caller can report the first one.
std::vector<std::string> BuildDriver::UnknownNames(Platform::Engine& engine, const std::vector<std::string>& names) {
    BuildingsManager* buildings = engine.FindObjectOfType<BuildingsManager>();
    std::vector<std::string> unknown;
    for (const std::string& name : names)
        if (!buildings || !FindHandler(*buildings, name)) unknown.push_back(name);
    return unknown;
}

std::string BuildDriver::KnownNames(Platform::Engine& engine) {
    BuildingsManager* buildings = engine.FindObjectOfType<BuildingsManager>();
    std::string known;
    if (buildings)
        for (BuildingHandler& handler : buildings->Buildings()) {
            if (!handler.Building()) continue;
            if (!known.empty()) known += ", ";
            known += handler.Building()->Name();
        }
    return known.empty() ? "none" : known;
}

void BuildDriver::Update(Platform::Engine& engine) {
    if (!_buildings) {
        const GameManager* game = engine.FindObjectOfType<GameManager>();
        if (!game || !game->Initialized()) return;
        BuildingsManager* buildings = engine.FindObjectOfType<BuildingsManager>();
        if (!buildings) return;
        _buildings = buildings;
        // The handler keeps a plain pointer to the engine, so the driver must be destroyed first,
        // as GameApp::Finish does.
        Platform::Engine* current = &engine;
        _subscription = buildings->OnBuildComplete.Add(
            [this, current](BuildingHandler& handler) { BuildComplete(handler, current->Time()); });
        // The tribe is the scene's: the workers are looked up once, not on every frame.
        _workers.clear();
        for (PeopleController* people : engine.FindObjectsOfType<PeopleController>()) _workers.emplace_back(people);
    }
    TapWaitingWorkers();
    if (!_ordered) OrderNext();
}

void BuildDriver::OrderNext() {
    while (_next < _names.size() && !_ordered) {
        const std::string& name = _names[_next];
        BuildingHandler* handler = FindHandler(*_buildings, name);
        BaseBuilding* building = handler ? handler->Building() : nullptr;
        // A level just completed: its next one can be ordered once the building has settled.
        if (building && building->ActiveBuildProccess() == BuildingState::CompleteBuilding) return;
        // The name is used up before it is judged, so a skipped one is not tried again. The return
        // above leaves _next alone, so that name is looked at again next frame: "Tower,Tower"
        // orders two levels in turn.
        ++_next;
        const std::string why = building ? WhyNot(*building) : std::string("the scene has no such building");
        if (!why.empty()) {
            std::fprintf(_out, "cannot build %s: %s\n", name.c_str(), why.c_str());
            ++_skipped;
            continue;
        }
        // Set before the order is placed, so BuildComplete can match the building even if the
        // event comes during the call.
        _ordered = building;
        handler->SelectToBuilding();
        if (building->ActiveBuildProccess() == BuildingState::Idle) {
            // Refused (the reason is in the log): go on with the next name.
            std::fprintf(_out, "cannot build %s: the order was refused\n", name.c_str());
            ++_skipped;
            _ordered.Reset();
        }
    }
}

// Runs for each completed level, ordered here or not, and counts them all; only the building of
// the open order clears _ordered.
void BuildDriver::BuildComplete(BuildingHandler& handler, double gameSeconds) {
    BaseBuilding* building = handler.Building();
    if (!building) return;
    std::fprintf(
        _out, "%s\n",
        fmt::format("built {} level {} at {:.1f} s", building->Name(), building->BuildingLevel(), gameSeconds).c_str());
    std::fflush(_out);
    ++_built;
    if (_ordered == building) _ordered.Reset();
}

void BuildDriver::TapWaitingWorkers() {
    for (const Platform::Ref<PeopleController>& worker : _workers) {
        PeopleController* people = worker.Get();
        if (!people || !people->IsAwaitActivate() || !people->HasntWork()) continue;
        if (Game::People::Module::TouchModule* touch = people->touchModule.Get()) touch->OnClickPeople.Invoke();
    }
}

void BuildDriver::PrintSummary(double gameSeconds) {
    // _next already counts the open order, so it is added back: with three names, the first built
    // and the second under way, 3 - 2 + 1 gives 2 not completed.
    const size_t left = _names.size() - _next + (_ordered ? 1 : 0);
    std::fprintf(_out, "%s\n",
                 fmt::format("build orders: {} levels built, {} skipped, {} not completed, {:.1f} s of game time",
                             _built, _skipped, left, gameSeconds)
                     .c_str());
    std::fflush(_out);
}

}  // namespace App
