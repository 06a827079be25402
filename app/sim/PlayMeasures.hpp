#pragma once

#include "app/sim/LevelEffect.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Ref.hpp"

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

class BaseBuilding;
class BaseContiniouslyResource;
class BuildingHandler;
class BuildingsManager;
class GameResourceManager;
class PeoplesManager;

namespace Platform {
class Engine;
}

namespace App::Sim {

// Where a worker's time goes, in the report's order: gathering, carrying and handing over for a
// construction; walking on the way for one; the build animation; waiting at a site for units
// other workers still bring; idle with no construction ordered.
const std::vector<std::string>& WorkerActivityNames();

// One completed level or one upgrade bought.
struct LevelRecord {
    std::string kind;  // "build" or "upgrade"
    std::string name;  // the building or the upgrade type
    int level = 0;
    double time = 0;        // completed or bought
    double orderedAt = 0;   // the construction began (an upgrade: bought)
    double suppliedAt = 0;  // the last unit it asked for landed (none asked: orderedAt)
    // The resource whose delivery finished last, or "build time" when the timed build took
    // longer than the supplying; empty for an upgrade.
    std::string waitedOn;
    std::vector<std::string> changed;  // WhatChanged; empty: nothing
};

// The designer's measures of one run, taken while it plays: units gathered, the workers' time,
// and for each level what held it back and what it changed. Owned by the autoplay player.
class PlayMeasures {
public:
    PlayMeasures() = default;
    PlayMeasures(const PlayMeasures&) = delete;
    PlayMeasures& operator=(const PlayMeasures&) = delete;
    ~PlayMeasures();

    void Attach(Platform::Engine& engine, BuildingsManager* buildings, PeoplesManager* peoples);
    // Ends every level still waiting for its reading after, then lets go of the scene.
    void Detach(double now);
    // Every frame.
    void Tick(double now);
    // A level completed (the buildings manager's event).
    void BuildComplete(const BaseBuilding& building, double now);
    // Around a purchase in the upgrades list.
    GameEffects Read() const;
    void UpgradeBought(const std::string& name, int level, const GameEffects& before, double now);

    // Since the last sample: units gathered per minute of each stored resource, and the share
    // of the workers' time of each activity (all 0 when nobody worked).
    void TakeSample(double now, std::vector<double>& incomePerMinute, std::vector<double>& shares);
    const std::vector<LevelRecord>& Levels() const { return _levels; }

private:
    struct Construction {
        Platform::Ref<const BaseBuilding> building;
        double orderedAt = 0;
        GameEffects before;
        std::set<ResourceType> asked;             // the level's requirements
        std::map<ResourceType, double> landedAt;  // when each one's last unit landed
    };
    struct Pending {
        size_t record = 0;
        GameEffects before;
        double readAt = 0;
    };

    void Gathered(ResourceType type, int count);
    void ClassifyWorkers();
    void WatchConstructions(double now);
    void FinishPending(double now, bool all);

    Platform::Ref<BuildingsManager> _buildings;
    Platform::Ref<PeoplesManager> _peoples;
    Platform::Ref<GameResourceManager> _resources;
    Platform::Event<ResourceType>::Handle _freeSubscription;
    std::vector<std::pair<Platform::Ref<BaseContiniouslyResource>, Platform::Event<int>::Handle>> _sourceSubscriptions;
    std::vector<double> _gathered;  // per stored resource, since the last sample
    std::vector<long long> _activity;
    double _lastSample = 0;
    int _frame = 0;
    std::vector<Construction> _constructions;
    std::vector<Pending> _pending;
    std::vector<LevelRecord> _levels;
};

}  // namespace App::Sim
