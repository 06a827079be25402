#pragma once

#include "app/sim/PlayMeasures.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Ref.hpp"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

class BuildingHandler;
class BuildingsManager;
class GameManager;
class PeoplesManager;

namespace Platform {
class Engine;
}

namespace Game::UI {
class GlobalCanvasController;
}

class AirdropController;

namespace App::Sim {

// How the autoplay player chooses its next move.
enum class Strategy {
    Tutorial,       // the tutorial's goals in their order, then upgrades the food pays for, then the cheapest building
    TowerFirst,     // the tower whenever it can be ordered, else upgrades the food pays for, else the cheapest building
    UpgradesFirst,  // every worker upgrade the food pays for, upgrade buildings before the others
    Random,         // a seeded choice among the builds and upgrades it can order
};

const char* StrategyName(Strategy strategy);
// Whether the strategy plays the tutorial's goals (the others leave it waiting).
bool FollowsTutorial(Strategy strategy);
std::optional<Strategy> StrategyFromName(const std::string& name);
// "tutorial, tower-first, upgrades-first, random"
std::string StrategyNames();

// One goal of the tutorial, in its order: a building-list entry (by its position in the list,
// as the tutorial's highlights point at them) or any worker upgrade.
struct TutorialGoal {
    const char* stepName;
    int listEntry;  // -1: buy a worker upgrade
};
const std::vector<TutorialGoal>& TutorialGoals();

// Something the player did or saw happen, at a game time (seconds since the run began).
struct PlayEvent {
    double time = 0;
    std::string what;  // "build", "upgrade", "goal", "airdrop"
    std::string name;  // building, upgrade type, tutorial step or the airdrop's resource
    int level = 0;     // the level reached (for a goal: its 1-based number; an airdrop: those left)
};

// The autoplay player. It acts only through what a player can do: it opens the building list
// and taps an entry that is not blocked and can be ordered, opens the upgrades list and taps an
// entry the food pays for, and taps the workers who wait by the fire. It looks at the screens
// once a second of game time, like a player who checks in regularly.
class AutoPlayer {
public:
    AutoPlayer(Strategy strategy, uint64_t seed);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Lets go of the scene; call before the engine shuts down.
    void Detach();
    // After each frame; gameSeconds is the time of this run.
    void Update(Platform::Engine& engine, double gameSeconds);

    Strategy GetStrategy() const { return _strategy; }
    bool Ready() const { return _canvas && _buildings; }
    const std::vector<PlayEvent>& Events() const { return _events; }
    int LevelsBuilt() const { return _levelsBuilt; }
    int UpgradesBought() const { return _upgradesBought; }
    int FoodSpentOnUpgrades() const { return _foodSpent; }
    // Goals of the tutorial reached so far.
    size_t GoalsDone() const { return _goal; }
    PlayMeasures& Measures() { return _measures; }
    const PlayMeasures& Measures() const { return _measures; }

private:
    struct Move {
        bool upgrade = false;
        size_t entry = 0;
    };

    bool Attach(Platform::Engine& engine);
    void BuildComplete(BuildingHandler& handler);
    void Act();
    std::vector<Move> PossibleMoves();
    std::optional<Move> Choose(const std::vector<Move>& moves);
    std::optional<Move> Cheapest(const std::vector<Move>& moves, bool upgrades) const;
    bool Perform(const Move& move);
    void GoalReached();
    void TapWaitingWorkers(Platform::Engine& engine);
    void CallAirdrop();

    Strategy _strategy;
    std::mt19937_64 _random;
    Platform::Ref<BuildingsManager> _buildings;
    Platform::Ref<Game::UI::GlobalCanvasController> _canvas;
    Platform::Ref<PeoplesManager> _peoples;
    Platform::Ref<AirdropController> _airdrops;
    double _nextAirdrop = 0;
    Platform::Event<BuildingHandler&>::Handle _subscription;
    double _now = 0;
    double _nextLook = 0;
    size_t _goal = 0;
    // The building-list entry of the goal under way once it has been ordered.
    std::optional<size_t> _goalOrdered;
    std::vector<PlayEvent> _events;
    int _levelsBuilt = 0;
    int _upgradesBought = 0;
    int _foodSpent = 0;
    int _lastTutorialProgress = -1;
    PlayMeasures _measures;
};

}  // namespace App::Sim
