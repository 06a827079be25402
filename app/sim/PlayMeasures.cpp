/*
 * Measures a run while it plays: units gathered, what the workers spend their time on, and for
 * each completed level or bought upgrade when it was ordered, what it waited for and what it
 * changed. Attach comes first and subscribes to the resource events; Tick then follows once per
 * frame, finishing due records and sampling workers and constructions. BuildComplete and
 * UpgradeBought append records, the former leaving the effects to be filled in later. TakeSample
 * turns the counters into rates and starts them again, and Detach settles what is pending before
 * it lets go of the scene.
 */
#include "app/sim/PlayMeasures.hpp"

#include "app/sim/SimReport.hpp"
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/people/instructions/BuildingInstruction.hpp"
#include "game/people/module/PathfindingMoveModule.hpp"
#include "game/people/PeopleController.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/resources/world/BaseContiniouslyResource.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "platform/scene/Engine.hpp"

#include <algorithm>
#include <cstring>

namespace App::Sim {

namespace {

// The values index _activity directly, and WorkerActivityNames lists its names in the same order.
// A new activity goes before ActivityCount, which sizes the vectors, and needs a name at the same
// position.
enum Activity : size_t {
    OnConstruction,
    Walking,
    InBuildAnimation,
    WaitingForUnits,
    IdleNothingOrdered,
    ActivityCount
};

// The workers are looked at every third frame (a tenth of a second): a share per sample needs no
// more, and it keeps the measures' cost small beside the frame itself.
constexpr int kClassifyEvery = 3;
// A level's effects are read this long after it completes, once the game has reacted to it.
constexpr double kEffectDelay = 0.5;

// A type that is not among the stored names gives the list's size, one past the last valid index,
// so the caller has to check the range.
size_t StoredIndex(ResourceType type) {
    const std::vector<std::string>& names = StoredResourceNames();
    const auto at = std::find(names.begin(), names.end(), ResourceTypeName(type));
    return static_cast<size_t>(at - names.begin());
}

// The first test that fits wins, so their order decides: a worker still walking to a site whose
// building has already started counts as walking, not as building. An instruction of another
// class, or a building with nothing under way, counts as idle. The class name is compared before
// the cast because the static_cast itself checks nothing.
Activity Classify(const PeopleController& worker) {
    const BehaviourInstruction* instruction = worker.CurrentBehaviour().get();
    const auto* build = instruction && std::strcmp(instruction->ClassName(), "BuildingInstruction") == 0
                            ? static_cast<const BuildingInstruction*>(instruction)
                            : nullptr;
    const BaseBuilding* building = build ? build->Building() : nullptr;
    if (!building || building->ActiveBuildProccess() == BuildingState::Idle) return IdleNothingOrdered;
    const Game::People::Module::PathfindingMoveModule* move = worker.moveModule.Get();
    if (move && move->IsMoving()) return Walking;
    if (building->ActiveBuildProccess() == BuildingState::StartedBuilding) return InBuildAnimation;
    // Everything it asks for is on its way and this worker carries nothing: it stands at the
    // site until the others' loads land.
    if (!building->BuildingGetFirstRequiredResource() && worker.stackModule.ResourceCount() == 0)
        return WaitingForUnits;
    return OnConstruction;
}

}  // namespace

const std::vector<std::string>& WorkerActivityNames() {
    static const std::vector<std::string> names = {"construction", "walking", "building", "waiting", "idle"};
    return names;
}

// The time does not matter here, since Detach finishes every pending record regardless of its due
// time. After an earlier Detach the references and subscriptions are already empty and nothing is
// left to do.
PlayMeasures::~PlayMeasures() {
    Detach(0);
}

// Sizes both counters before any event can arrive. Without a resource manager it stops early:
// constructions and workers are still measured, but nothing is counted as gathered.
void PlayMeasures::Attach(Platform::Engine& engine, BuildingsManager* buildings, PeoplesManager* peoples) {
    _buildings = buildings;
    _peoples = peoples;
    GameResourceManager* resources = engine.FindObjectOfType<GameResourceManager>();
    _resources = resources;
    _gathered.assign(StoredResourceNames().size(), 0.0);
    _activity.assign(ActivityCount, 0);
    if (!resources) return;
    _freeSubscription = resources->OnFreeResourceClaimed.Add([this](ResourceType type) { Gathered(type, 1); });
    for (const Platform::Ref<WorldLevelResources>& level : resources->worldLevelResources) {
        if (!level) continue;
        for (const Platform::Ref<BaseContiniouslyResource>& source : level->allContiniouslyResource) {
            BaseContiniouslyResource* s = source.Get();
            if (!s) continue;
            // The event passes only a count, so the handler captures the source's type by value.
            // It also captures this, which is why the handles are kept and removed in Detach.
            const ResourceType type = s->ResourceType();
            _sourceSubscriptions.emplace_back(s, s->OnGathered.Add([this, type](int count) { Gathered(type, count); }));
        }
    }
}

// Pending records are finished first because reading the effects needs the references that are
// reset below.
void PlayMeasures::Detach(double now) {
    if (_buildings) FinishPending(now, true);
    // What is gone by now took its subscriptions with it.
    if (GameResourceManager* resources = _resources.Get()) resources->OnFreeResourceClaimed.Remove(_freeSubscription);
    for (auto& [source, handle] : _sourceSubscriptions)
        if (BaseContiniouslyResource* s = source.Get()) s->OnGathered.Remove(handle);
    _sourceSubscriptions.clear();
    _resources.Reset();
    _buildings.Reset();
    _peoples.Reset();
    _constructions.clear();
}

// Units of a type that is not stored are dropped.
void PlayMeasures::Gathered(ResourceType type, int count) {
    const size_t index = StoredIndex(type);
    if (index < _gathered.size()) _gathered[index] += count;
}

GameEffects PlayMeasures::Read() const {
    return ReadGameEffects(_buildings.Get(), _peoples.Get(), _resources.Get());
}

// Pending records are checked every frame so that they are read close to their due time; the
// costlier looks run only when the frame count divides by kClassifyEvery.
void PlayMeasures::Tick(double now) {
    if (!_buildings) return;
    FinishPending(now, false);
    if (++_frame % kClassifyEvery != 0) return;
    ClassifyWorkers();
    WatchConstructions(now);
}

// Adds one count per active worker and look, so ten active workers add ten. Workers still waiting
// for a tap are left out of the shares.
void PlayMeasures::ClassifyWorkers() {
    const PeoplesManager* peoples = _peoples.Get();
    if (!peoples) return;
    for (const Platform::Ref<PeopleController>& worker : peoples->peoples)
        if (worker && worker->IsActive()) ++_activity[Classify(*worker)];
}

// Keeps one entry per building under construction, from the first look that sees it until
// BuildComplete erases it. Order and landing times are therefore those of a look, and can lag the
// event by a few frames.
void PlayMeasures::WatchConstructions(double now) {
    BuildingsManager* buildings = _buildings.Get();
    if (!buildings) return;
    for (BuildingHandler& handler : buildings->Buildings()) {
        const BaseBuilding* building = handler.Building();
        if (!building) continue;
        const BuildingState state = building->ActiveBuildProccess();
        // A completed level stays in its own state for a moment; the next construction of the
        // building begins from Idle.
        if (state != BuildingState::ReadyToBuild && state != BuildingState::StartedBuilding) continue;
        auto it = std::find_if(_constructions.begin(), _constructions.end(),
                               [building](const Construction& c) { return c.building == building; });
        if (it == _constructions.end()) {
            // The effects are read now, while the level is still unfinished, to serve as its
            // "before". Costs of zero are skipped, as there is no unit to wait for.
            Construction construction{building, now, Read(), {}, {}};
            if (const std::optional<BuildLevelInfo> level = building->GetCurrentLevelInfoCost())
                for (const RequiredResourceCount& cost : level->RequiredResources())
                    if (cost.Count() > 0) construction.asked.insert(cost.ResourceType());
            _constructions.push_back(std::move(construction));
            // push_back may move the elements, so the iterator is taken afresh.
            it = _constructions.end() - 1;
        }
        // A requirement leaves the building's list once its last unit has landed.
        for (ResourceType type : it->asked) {
            if (it->landedAt.count(type)) continue;
            // The type stays open while any requirement of it is unfilled. Once building has
            // started, whatever has no landing time yet gets this one, and a time once set is
            // kept.
            bool open = false;
            for (const std::shared_ptr<BuildRequiredResourceCountModule>& requirement : building->RequiredResources())
                open =
                    open || (requirement && requirement->GetResourceType() == type && !requirement->IsFillFactical());
            if (!open || state == BuildingState::StartedBuilding) it->landedAt[type] = now;
        }
    }
}

// A construction no look has seen has no entry: order and supply times then both stay at now, the
// "before" is read here, and the wait is put down to build time.
void PlayMeasures::BuildComplete(const BaseBuilding& building, double now) {
    LevelRecord record;
    record.kind = "build";
    record.name = building.Name();
    record.level = building.BuildingLevel();
    record.time = now;
    record.orderedAt = now;
    record.suppliedAt = now;
    GameEffects before = Read();
    auto it = std::find_if(_constructions.begin(), _constructions.end(),
                           [&building](const Construction& c) { return c.building == &building; });
    if (it != _constructions.end()) {
        record.orderedAt = it->orderedAt;
        record.suppliedAt = it->orderedAt;
        // Ties go to the first resource of the enumeration, so the text does not depend on
        // the map's order of insertion.
        for (const auto& [type, landed] : it->landedAt)
            if (record.waitedOn.empty() || landed > record.suppliedAt) {
                // The empty check accepts the first resource even if it landed at the very time of
                // the order; after that only a strictly later landing replaces it.
                record.waitedOn = ResourceTypeName(type);
                record.suppliedAt = landed;
            }
        // Erasing the entry lets the building's next level start a new one with its own times and
        // reading.
        before = std::move(it->before);
        _constructions.erase(it);
    }
    // The longer phase names the wait. Ordered at 10 with the last load landing at 70, supply took
    // 60 seconds: completion at 90 leaves 20 for building and keeps the resource, completion at
    // 140 leaves 70 and gives "build time". Equal phases keep the resource.
    if (record.waitedOn.empty() || now - record.suppliedAt > record.suppliedAt - record.orderedAt)
        record.waitedOn = "build time";
    _levels.push_back(std::move(record));
    // The record is referred to by index, since a pointer would not survive the growth of _levels.
    _pending.push_back({_levels.size() - 1, std::move(before), now + kEffectDelay});
}

// The caller reads "before" ahead of the purchase. The effects are compared at once, without the
// delay a completed level gets.
void PlayMeasures::UpgradeBought(const std::string& name, int level, const GameEffects& before, double now) {
    // A level completed just before is read now, so that it is not credited with this purchase.
    FinishPending(now, true);
    LevelRecord record;
    record.kind = "upgrade";
    record.name = name;
    record.level = level;
    record.time = now;
    record.orderedAt = now;
    record.suppliedAt = now;
    const GameEffects after = Read();
    record.changed = WhatChanged(before, after);
    _levels.push_back(std::move(record));
    // A construction under way compares with what the purchase left.
    for (Construction& construction : _constructions) construction.before = after;
}

// With all set, due times are ignored. One reading serves every record finished in this call, and
// the early return spares that reading on frames with nothing pending. The small tolerance lets a
// record due at 10.5 finish even when rounding leaves now a hair below it.
void PlayMeasures::FinishPending(double now, bool all) {
    if (_pending.empty()) return;
    const GameEffects after = Read();
    std::vector<Pending> left;
    for (Pending& pending : _pending) {
        if (!all && now + 1e-9 < pending.readAt)
            left.push_back(std::move(pending));
        else
            _levels[pending.record].changed = WhatChanged(pending.before, after);
    }
    _pending = std::move(left);
}

// Covers the time since the previous sample. 30 units in 90 seconds are 1.5 minutes and give 20
// per minute; 3 of 12 worker counts give a share of 0.25. With no time passed or no worker counted
// the results are 0 instead of a division by zero.
void PlayMeasures::TakeSample(double now, std::vector<double>& incomePerMinute, std::vector<double>& shares) {
    const double minutes = (now - _lastSample) / 60.0;
    incomePerMinute.assign(StoredResourceNames().size(), 0.0);
    for (size_t i = 0; i < incomePerMinute.size() && i < _gathered.size(); ++i)
        incomePerMinute[i] = minutes > 0 ? _gathered[i] / minutes : 0.0;
    long long total = 0;
    for (long long count : _activity) total += count;
    shares.assign(ActivityCount, 0.0);
    for (size_t i = 0; i < shares.size() && i < _activity.size(); ++i)
        shares[i] = total > 0 ? static_cast<double>(_activity[i]) / static_cast<double>(total) : 0.0;
    // Both counters restart here, so each unit and each worker count enters one sample only.
    _gathered.assign(StoredResourceNames().size(), 0.0);
    _activity.assign(ActivityCount, 0);
    _lastSample = now;
}

}  // namespace App::Sim
