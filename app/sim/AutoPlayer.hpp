#pragma once

#include "app/sim/PlayMeasures.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Ref.hpp"

#include <cstdint>
#include <map>
#include <memory>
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
class BuildRequiredResourceCountModule;
class GameRewardController;

namespace App::Sim {

// How the autoplay player chooses its next move.
enum class Strategy {
    Tutorial,       // the tutorial's goals in their order, then upgrades the food pays for, then the cheapest building
    TowerFirst,     // the tower whenever it can be ordered, else upgrades the food pays for, else the cheapest building
    UpgradesFirst,  // every worker upgrade the food pays for, upgrade buildings before the others
    Random,         // a seeded choice among the builds and upgrades it can order
    // Plays as tower-first and takes every reward offered: the x2 speed, the extra orc, the
    // airplane and the cow, one rewarded video at a time, each watched to its end.
    Booster,
    // Opens the game every few hours (the simulation's visit interval) with the time away on,
    // buys the upgrades the food pays for, orders the cheapest building, and closes again.
    Visitor,
};

const char* StrategyName(Strategy strategy);
// Whether the strategy plays the tutorial's goals (the others leave it waiting).
bool FollowsTutorial(Strategy strategy);
std::optional<Strategy> StrategyFromName(const std::string& name);
// "tutorial, tower-first, upgrades-first, random, booster, visitor"
std::string StrategyNames();
const std::vector<Strategy>& AllStrategies();

// The resource a construction lacks most among those offered: the most units neither delivered
// nor on their way; none when every unit is delivered or on its way.
std::optional<ResourceType> MostLacking(const std::vector<std::shared_ptr<BuildRequiredResourceCountModule>>& needs,
                                        const std::vector<ResourceType>& offered);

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
    std::string what;  // "build", "upgrade", "goal", "airdrop", "reward", "setting"
    // building, upgrade type, tutorial step, the airdrop's resource, the reward's control ("x2",
    // "+1 orc", "airplane", "cow") or the setting's key
    std::string name;
    // the level reached (for a goal: its 1-based number; an airdrop: those left; a reward: 1 when
    // its video was watched to the end and paid, 0 when none was shown)
    int level = 0;
};

// The autoplay player. It acts only through what a player can do: it opens the building list
// and taps an entry that is not blocked and can be ordered, opens the upgrades list and taps an
// entry the food pays for, and taps the workers who wait by the fire. It looks at the screens
// once a second of game time, like a player who checks in regularly. The booster also taps the
// reward controls (the two timer buttons, the airplane, the cow), waits for the ad's count-down
// and closes the ad with its ×, as a player would.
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
    // While the game plays the time away: the measures follow the game, nobody taps.
    void Watch(Platform::Engine& engine, double gameSeconds);
    // Whether new buildings are ordered (a visitor about to close orders none); upgrades, paid at
    // once, are still bought.
    void SetOrdering(bool ordering) { _ordering = ordering; }
    // A building level ordered and not yet completed.
    bool ConstructionRunning() const;
    // Rewarded videos watched to the end and paid, by the reward's control.
    const std::map<std::string, int>& RewardsWatched() const { return _rewardsWatched; }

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
    void FollowTutorial(int progress);
    void TapWaitingWorkers(Platform::Engine& engine);
    void CallAirdrop();
    void TakeRewards(Platform::Engine& engine);
    bool AskForReward(const char* name, bool asked);
    void TurnTimeAwayOn(Platform::Engine& engine);

    Strategy _strategy;
    std::mt19937_64 _random;
    Platform::Ref<BuildingsManager> _buildings;
    Platform::Ref<Game::UI::GlobalCanvasController> _canvas;
    Platform::Ref<PeoplesManager> _peoples;
    Platform::Ref<AirdropController> _airdrops;
    Platform::Ref<GameRewardController> _rewards;
    double _nextAirdrop = 0;
    // The reward whose video is on screen, and when the next may be asked for.
    std::string _watching;
    double _nextReward = 0;
    std::map<std::string, int> _rewardsWatched;
    bool _ordering = true;
    bool _timeAwayChecked = false;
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
