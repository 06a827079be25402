#include "app/sim/AutoPlayer.hpp"

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/BuildLevelInfo.hpp"
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/buildings/UpgradeWork.hpp"
#include "game/buildings/WorldTower.hpp"
#include "game/core/GameManager.hpp"
#include "game/metagame/AirdropController.hpp"
#include "game/metagame/AirplaneReward.hpp"
#include "game/metagame/CowReward.hpp"
#include "game/metagame/GameRewardController.hpp"
#include "game/metagame/RewardTimerButton.hpp"
#include "game/people/module/TouchModule.hpp"
#include "game/people/PeopleController.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/ui/BuildingListScreenUI.hpp"
#include "game/ui/GlobalCanvasController.hpp"
#include "game/ui/SettingController.hpp"
#include "game/ui/StoragedResourcesControllerUI.hpp"
#include "game/ui/UpgradesListScreenUI.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/sdk/LocalAdsService.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/PointerHandler.hpp"

#include <algorithm>
#include <limits>

namespace App::Sim {

namespace {

constexpr double kLookInterval = 1.0;  // seconds of game time between two looks at the screens
constexpr const char* kTutorialProgressKey = "TutorialProgress";
constexpr double kAirdropInterval = 60.0;  // game seconds between two airdrops called in
// After an ad is closed the player looks around a moment before asking for the next reward
// (the network also needs a moment to load the next video).
constexpr double kRewardPause = 3.0;

void Tap(Platform::Button* button) {
    if (button) button->Press();
}

int BuildCost(const Game::UI::Screen::ShopComponent& entry) {
    const BuildingHandler* handler = entry.Handler();
    const BaseBuilding* building = handler ? handler->Building() : nullptr;
    if (!building) return std::numeric_limits<int>::max();
    const std::optional<BuildLevelInfo> next = building->GetCurrentLevelInfoCost();
    if (!next) return std::numeric_limits<int>::max();
    int total = 0;
    for (const RequiredResourceCount& cost : next->RequiredResources()) total += cost.Count();
    return total;
}

bool IsTower(const Game::UI::Screen::ShopComponent& entry) {
    const BuildingHandler* handler = entry.Handler();
    return handler && handler->Building() && dynamic_cast<const WorldTower*>(handler->Building()) != nullptr;
}

bool IsUpgradeBuilding(const Game::UI::Screen::ShopComponent& entry) {
    const BuildingHandler* handler = entry.Handler();
    return handler && handler->Building() && dynamic_cast<const UpgradeWork*>(handler->Building()) != nullptr;
}

int StoredFood(Game::UI::GlobalCanvasController& canvas) {
    const Game::UI::Control::StoragedResourcesControllerUI* storages = canvas.storagedResourcesControllerUI.Get();
    return storages ? storages->GetResourceCount(ResourceType::Eat) : 0;
}

}  // namespace

const char* StrategyName(Strategy strategy) {
    switch (strategy) {
        case Strategy::Tutorial:
            return "tutorial";
        case Strategy::TowerFirst:
            return "tower-first";
        case Strategy::UpgradesFirst:
            return "upgrades-first";
        case Strategy::Random:
            return "random";
        case Strategy::Booster:
            return "booster";
        case Strategy::Visitor:
            return "visitor";
    }
    return "tutorial";
}

bool FollowsTutorial(Strategy strategy) {
    return strategy == Strategy::Tutorial;
}

const std::vector<Strategy>& AllStrategies() {
    static const std::vector<Strategy> all = {Strategy::Tutorial, Strategy::TowerFirst, Strategy::UpgradesFirst,
                                              Strategy::Random,   Strategy::Booster,    Strategy::Visitor};
    return all;
}

std::optional<Strategy> StrategyFromName(const std::string& name) {
    for (Strategy strategy : AllStrategies())
        if (name == StrategyName(strategy)) return strategy;
    return std::nullopt;
}

std::string StrategyNames() {
    std::string names;
    for (Strategy strategy : AllStrategies())
        names += (names.empty() ? "" : ", ") + std::string(StrategyName(strategy));
    return names;
}

std::optional<ResourceType> MostLacking(const std::vector<std::shared_ptr<BuildRequiredResourceCountModule>>& needs,
                                        const std::vector<ResourceType>& offered) {
    std::optional<ResourceType> choice;
    int most = 0;
    for (const std::shared_ptr<BuildRequiredResourceCountModule>& need : needs) {
        if (!need || std::find(offered.begin(), offered.end(), need->GetResourceType()) == offered.end()) continue;
        // Ties keep the level's order.
        if (const int lacking = need->CountRequirableResources(); lacking > most) {
            choice = need->GetResourceType();
            most = lacking;
        }
    }
    return choice;
}

const std::vector<TutorialGoal>& TutorialGoals() {
    // The highlights "Select_1" to "Select_7" point at the first seven entries of the building
    // list; the sixth goal's food wait is the upgrade's own condition here.
    static const std::vector<TutorialGoal> goals = {
        {"craft_axe", 0},          {"build_tower", 1},       {"build_workbench", 2},
        {"build_wood_storage", 3}, {"craft_pickaxe", 4},     {"build_house", 5},
        {"upgrade_people", -1},    {"Upgrade_inventory", 6}, {"Upgrade_tower", 1},
    };
    return goals;
}

AutoPlayer::AutoPlayer(Strategy strategy, uint64_t seed) : _strategy(strategy), _random(seed) {}

AutoPlayer::~AutoPlayer() {
    Detach();
}

void AutoPlayer::Detach() {
    _measures.Detach(_now);
    if (BuildingsManager* buildings = _buildings.Get()) buildings->OnBuildComplete.Remove(_subscription);
    _buildings.Reset();
    _canvas.Reset();
    _peoples.Reset();
    _airdrops.Reset();
    _rewards.Reset();
    // A video on screen goes with the game that showed it.
    _watching.clear();
    _timeAwayChecked = false;
}

bool AutoPlayer::Attach(Platform::Engine& engine) {
    const GameManager* game = engine.FindObjectOfType<GameManager>();
    if (!game || !game->Initialized()) return false;
    Detach();  // what a scene loaded before left behind
    _buildings = engine.FindObjectOfType<BuildingsManager>();
    _canvas = engine.FindObjectOfType<Game::UI::GlobalCanvasController>();
    _peoples = engine.FindObjectOfType<PeoplesManager>();
    _airdrops = engine.FindObjectOfType<AirdropController>();
    _rewards = engine.FindObjectOfType<GameRewardController>();
    if (!_buildings || !_canvas || !_canvas->Initialized()) {
        _buildings.Reset();
        _canvas.Reset();
        return false;
    }
    _subscription = _buildings->OnBuildComplete.Add([this](BuildingHandler& handler) { BuildComplete(handler); });
    _measures.Attach(engine, _buildings.Get(), _peoples.Get());

    // Where the tutorial stands: the tutorial's own stored progress when the scene has one,
    // otherwise what the buildings' levels show (a resumed run does not order its goals again).
    const Platform::PrefsStore& prefs = Platform::PrefsStore::Current();
    const std::vector<TutorialGoal>& goals = TutorialGoals();
    if (prefs.HasKey(kTutorialProgressKey)) {
        const int progress = prefs.GetInt(kTutorialProgressKey);
        _goal = progress < 0 ? 0 : progress > static_cast<int>(goals.size()) ? goals.size() : size_t(progress);
        _lastTutorialProgress = progress;
    } else {
        std::vector<int> wanted(_buildings->Buildings().size(), 0);
        _goal = 0;
        for (size_t i = 0; i < goals.size(); ++i) {
            const int entry = goals[i].listEntry;
            if (entry < 0) {
                _goal = i + 1;  // the upgrade counts as done once a later goal is
                continue;
            }
            if (size_t(entry) >= wanted.size()) break;
            const BaseBuilding* building = _buildings->Buildings()[size_t(entry)].Building();
            if (!building || building->BuildingLevel() < ++wanted[size_t(entry)]) break;
            _goal = i + 1;
        }
        if (_goal > 0 && goals[_goal - 1].listEntry < 0) --_goal;
    }
    return true;
}

void AutoPlayer::Watch(Platform::Engine& engine, double gameSeconds) {
    _now = gameSeconds;
    if (!_canvas && !Attach(engine)) return;
    _measures.Tick(_now);
}

bool AutoPlayer::ConstructionRunning() const {
    if (!_buildings) return false;
    for (const BuildingHandler& handler : _buildings->Buildings())
        if (const BaseBuilding* building = handler.Building();
            building && building->ActiveBuildProccess() != BuildingState::Idle)
            return true;
    return false;
}

void AutoPlayer::Update(Platform::Engine& engine, double gameSeconds) {
    _now = gameSeconds;
    // The screens and the managers are the scene's: once either is gone (the scene was loaded
    // again), they are looked up anew.
    if (!Ready() && !Attach(engine)) return;
    _measures.Tick(_now);
    TapWaitingWorkers(engine);
    if (_strategy == Strategy::Visitor && !_timeAwayChecked) TurnTimeAwayOn(engine);
    if (_now + 1e-9 < _nextLook) return;
    _nextLook = _now + kLookInterval;

    // A tutorial in the scene stores its progress after each goal.
    const Platform::PrefsStore& prefs = Platform::PrefsStore::Current();
    if (prefs.HasKey(kTutorialProgressKey)) {
        const int progress = prefs.GetInt(kTutorialProgressKey);
        if (progress != _lastTutorialProgress) {
            _events.push_back({_now, "tutorial", "TutorialProgress", progress});
            _lastTutorialProgress = progress;
        }
        if (FollowsTutorial(_strategy)) FollowTutorial(progress);
    }
    Act();
    CallAirdrop();
    if (_strategy == Strategy::Booster) TakeRewards(engine);
}

// The visitor wants its orcs to work while the game is closed: the settings panel's check box,
// tapped when it is off.
void AutoPlayer::TurnTimeAwayOn(Platform::Engine& engine) {
    auto* settings = engine.FindObjectOfType<Game::UI::Control::Setting::SettingController>(true);
    if (!settings) return;
    _timeAwayChecked = true;
    if (settings->AwayProgressEnabled() || !settings->awayProgressCheckBox) return;
    settings->awayProgressCheckBox->OnPointerClick(Platform::PointerEventData{});
    if (settings->AwayProgressEnabled()) _events.push_back({_now, "setting", "Setting.AwayProgress", 1});
}

// Taps a reward's control; `asked` tells whether the tap asked for a video. A video that came
// on screen is watched to its end; otherwise the answer came at once (ads off: the reward is
// paid without one) or was a refusal.
bool AutoPlayer::AskForReward(const char* name, bool asked) {
    if (!asked) return false;
    auto* ads = dynamic_cast<Platform::Sdk::LocalAdsService*>(
        Platform::Engine::Current().FindService<Platform::Sdk::AdsService>());
    if (ads && ads->ShowingRewarded()) {
        _watching = name;
    } else {
        _events.push_back({_now, "reward", name, 0});
        _nextReward = _now + kRewardPause;
    }
    return true;
}

// One reward at a time: while an ad is on screen the player waits for its count-down (in the
// ad network's time, which the frames advance) and closes it with its ×; then, after a pause,
// it taps the next reward offered, in the order x2, +1 orc, airplane, cow.
void AutoPlayer::TakeRewards(Platform::Engine& engine) {
    auto* ads = dynamic_cast<Platform::Sdk::LocalAdsService*>(engine.FindService<Platform::Sdk::AdsService>());
    if (ads && ads->AdShowing()) {
        if (ads->SecondsLeft() > 0) return;
        const bool rewarded = ads->ShowingRewarded();
        ads->Close();
        if (rewarded && !_watching.empty()) {
            _events.push_back({_now, "reward", _watching, 1});
            ++_rewardsWatched[_watching];
        }
        _watching.clear();
        _nextReward = _now + kRewardPause;
        return;
    }
    if (!_watching.empty()) {
        // Closed by someone else: no reward.
        _events.push_back({_now, "reward", _watching, 0});
        _watching.clear();
    }
    if (!_rewards || _now + 1e-9 < _nextReward) return;
    // A blocked timer button shows its overlay, which takes the taps.
    auto timerButton = [](RewardTimerButton* reward) {
        if (!reward || reward->IsBlocked() || !reward->button) return false;
        Platform::Button* button = reward->button.Get();
        if (!button->IsInteractable()) return false;
        button->Press();
        return true;
    };
    if (AskForReward("x2", timerButton(_rewards->gameSpeedForReward.Get()))) return;
    if (AskForReward("+1 orc", timerButton(_rewards->addPeopleFromReward.Get()))) return;
    // The airplane and the cow take taps on their colliders; the tap goes to their handlers as
    // the pointer router sends it.
    AirplaneReward* plane = _rewards->airplaneReward.Get();
    const bool planeOffered = plane && plane->IsActiveAndEnabled() && plane->IsTappable();
    if (planeOffered) plane->HandleTap();
    if (AskForReward("airplane", planeOffered)) return;
    CowReward* cow = _rewards->cowReward.Get();
    const bool cowOffered = cow && cow->IsActiveAndEnabled() && cow->IsVisiting() && cow->IsTappable();
    if (cowOffered) cow->HandleTap();
    AskForReward("cow", cowOffered);
}

// Airdrops the player owns (bought in an earlier game on the same data folder) help the running
// construction: one at a time, a minute of game time apart, of the resource its level still
// lacks most (the units neither delivered nor on their way), called in by taps on the airdrop
// panel as a player would. A level whose units are all delivered or on their way needs none.
void AutoPlayer::CallAirdrop() {
    if (!_airdrops || _airdrops->AwailableAirDrops() <= 0 || _now + 1e-9 < _nextAirdrop || !_buildings) return;
    const BaseBuilding* running = nullptr;
    for (const BuildingHandler& handler : _buildings->Buildings())
        if (const BaseBuilding* building = handler.Building();
            building && building->ActiveBuildProccess() == BuildingState::ReadyToBuild)
            running = building;
    if (!running) return;
    std::vector<ResourceType> offered;
    for (const AirdropController::ResourceButton& offer : _airdrops->resourceButtons)
        if (offer.button) offered.push_back(offer.resourceType);
    const std::optional<ResourceType> lacking = MostLacking(running->RequiredResources(), offered);
    if (!lacking) return;
    const AirdropController::ResourceButton* choice = nullptr;
    for (const AirdropController::ResourceButton& offer : _airdrops->resourceButtons)
        if (!choice && offer.button && offer.resourceType == *lacking) choice = &offer;
    if (!choice) return;
    const ResourceType type = choice->resourceType;
    Platform::Button* open = _airdrops->openButton.Get();
    if (!open) return;
    open->Press();
    const int before = _airdrops->AwailableAirDrops();
    if (_airdrops->IsOpen()) Tap(choice->button.Get());
    if (_airdrops->IsOpen()) Tap(_airdrops->closeButton.Get());
    _nextAirdrop = _now + kAirdropInterval;
    const int left = _airdrops->AwailableAirDrops();
    if (left < before) _events.push_back({_now, "airdrop", ResourceTypeName(type), left});
}

void AutoPlayer::BuildComplete(BuildingHandler& handler) {
    const BaseBuilding* building = handler.Building();
    if (!building) return;
    ++_levelsBuilt;
    _measures.BuildComplete(*building, _now);
    _events.push_back({_now, "build", building->Name(), building->BuildingLevel()});
    if (_goalOrdered && &_buildings->Buildings()[*_goalOrdered] == &handler) {
        _goalOrdered.reset();
        GoalReached();
    }
}

void AutoPlayer::GoalReached() {
    const std::vector<TutorialGoal>& goals = TutorialGoals();
    if (_goal >= goals.size()) return;
    _events.push_back({_now, "goal", goals[_goal].stepName, static_cast<int>(_goal) + 1});
    ++_goal;
}

// The game's tutorial can stand past this player's count of goals: it passes over a goal whose
// building stands already (built while the tutorial still waited on an earlier goal, or found
// standing by a restart), and a finished tutorial asks for nothing more. The player then takes up
// where the tutorial stands instead of waiting for a goal the game no longer asks for. (The
// tutorial is never ahead otherwise: it moves on at the action after a completion, and this
// player counts the completion itself. So it is only ever followed forward.)
void AutoPlayer::FollowTutorial(int progress) {
    const size_t goals = TutorialGoals().size();
    const size_t stands = progress < 0 || static_cast<size_t>(progress) >= goals ? goals : size_t(progress);
    if (stands > _goal && !_goalOrdered) _goal = stands;
}

std::vector<AutoPlayer::Move> AutoPlayer::PossibleMoves() {
    std::vector<Move> moves;
    if (Game::UI::Screen::BuildingListScreenUI* list = _canvas->buildingListScreenUI.Get()) {
        list->UpdateList();
        const auto& entries = list->ShopComponents();
        for (size_t i = 0; i < entries.size(); ++i) {
            const Game::UI::Screen::ShopComponent* entry = entries[i].Get();
            if (entry && !entry->IsBlocked() && entry->ConditionAwailable() && !entry->MaximumUpgrade())
                moves.push_back({false, i});
        }
    }
    if (Game::UI::Screen::UpgradesListScreenUI* upgrades = _canvas->upgradesListScreenUI.Get()) {
        upgrades->UpdateList();
        const auto& entries = upgrades->UpgradeComponents();
        for (size_t i = 0; i < entries.size(); ++i) {
            const Game::UI::Screen::UpgradeComponent* entry = entries[i].Get();
            if (entry && !entry->IsBlocked() && entry->ConditionAwailable() && !entry->MaximumUpgrade())
                moves.push_back({true, i});
        }
    }
    return moves;
}

std::optional<AutoPlayer::Move> AutoPlayer::Cheapest(const std::vector<Move>& moves, bool upgrades) const {
    std::optional<Move> best;
    int bestCost = std::numeric_limits<int>::max();
    for (const Move& move : moves) {
        if (move.upgrade != upgrades) continue;
        int cost = 0;
        if (upgrades) {
            const Game::UI::Screen::UpgradesListScreenUI* list = _canvas->upgradesListScreenUI.Get();
            const PeoplesUpgradeManager* manager = _peoples ? _peoples->UpgradeManager() : nullptr;
            if (!list || !list->upgradeCostList || !manager ||
                move.entry >= list->upgradeCostList->PeopleUpgrades().size())
                continue;
            const PeopleUpgradeInfo& info = list->upgradeCostList->PeopleUpgrades()[move.entry];
            cost = info.GetCost(manager->GetUpgradeLevel(info.UpgradeType()));
        } else {
            cost = BuildCost(*_canvas->buildingListScreenUI->ShopComponents()[move.entry]);
        }
        // Ties keep the list's order.
        if (cost < bestCost) {
            bestCost = cost;
            best = move;
        }
    }
    return best;
}

std::optional<AutoPlayer::Move> AutoPlayer::Choose(const std::vector<Move>& moves) {
    if (moves.empty()) return std::nullopt;
    switch (_strategy) {
        case Strategy::Tutorial: {
            const std::vector<TutorialGoal>& goals = TutorialGoals();
            if (_goal < goals.size()) {
                // The tutorial asks for one thing at a time; the player waits until it can be done.
                if (_goalOrdered) return std::nullopt;
                const int entry = goals[_goal].listEntry;
                for (const Move& move : moves)
                    if (entry < 0 ? move.upgrade : (!move.upgrade && move.entry == size_t(entry))) return move;
                return std::nullopt;
            }
            // Past the tutorial the food goes to the workers' upgrades whenever it pays for one.
            if (std::optional<Move> upgrade = Cheapest(moves, true)) return upgrade;
            return Cheapest(moves, false);
        }
        case Strategy::TowerFirst:
        case Strategy::Booster: {
            for (const Move& move : moves)
                if (!move.upgrade && IsTower(*_canvas->buildingListScreenUI->ShopComponents()[move.entry])) return move;
            if (std::optional<Move> upgrade = Cheapest(moves, true)) return upgrade;
            return Cheapest(moves, false);
        }
        case Strategy::UpgradesFirst: {
            if (std::optional<Move> upgrade = Cheapest(moves, true)) return upgrade;
            std::vector<Move> upgradeBuildings;
            for (const Move& move : moves)
                if (!move.upgrade && IsUpgradeBuilding(*_canvas->buildingListScreenUI->ShopComponents()[move.entry]))
                    upgradeBuildings.push_back(move);
            if (std::optional<Move> move = Cheapest(upgradeBuildings, false)) return move;
            return Cheapest(moves, false);
        }
        case Strategy::Visitor: {
            if (std::optional<Move> upgrade = Cheapest(moves, true)) return upgrade;
            return Cheapest(moves, false);
        }
        case Strategy::Random: {
            // The generator's raw output, so a seed plays the same with every standard library.
            return moves[static_cast<size_t>(_random() % moves.size())];
        }
    }
    return std::nullopt;
}

bool AutoPlayer::Perform(const Move& move) {
    if (!move.upgrade) {
        Game::UI::Screen::BuildingListScreenUI* list = _canvas->buildingListScreenUI.Get();
        if (!list) return false;
        // Open the list with the bottom button, tap the entry's button; ordering closes nothing,
        // so the player closes the list with its ×.
        if (Platform::Button* open = _canvas->buildingShopButton.Get())
            open->Press();
        else
            _canvas->ShowBuildingShop();
        Game::UI::Screen::ShopComponent* entry = list->ShopComponents()[move.entry].Get();
        BaseBuilding* building = entry && entry->Handler() ? entry->Handler()->Building() : nullptr;
        if (entry) {
            if (entry->button)
                Tap(entry->button.Get());
            else
                entry->ClickShop();
        }
        if (list->IsOpen()) {
            if (Platform::Button* close = list->closeButton.Get())
                close->Press();
            else
                list->HideShopList();
        }
        const bool ordered = building && building->ActiveBuildProccess() != BuildingState::Idle;
        if (ordered && _strategy == Strategy::Tutorial && _goal < TutorialGoals().size()) _goalOrdered = move.entry;
        return ordered;
    }
    Game::UI::Screen::UpgradesListScreenUI* list = _canvas->upgradesListScreenUI.Get();
    if (!list) return false;
    if (Platform::Button* open = _canvas->upgradeShopButton.Get())
        open->Press();
    else
        _canvas->ShowUpgradeShop();
    const int foodBefore = StoredFood(*_canvas);
    const std::string name =
        list->upgradeCostList && move.entry < list->upgradeCostList->PeopleUpgrades().size()
            ? PeopleUpgradeTypeName(list->upgradeCostList->PeopleUpgrades()[move.entry].UpgradeType())
            : std::string("None");
    Game::UI::Screen::UpgradeComponent* entry = list->UpgradeComponents()[move.entry].Get();
    const int levelBefore = entry ? entry->LastLevel() : 0;
    const GameEffects effectsBefore = _measures.Read();
    if (entry) {
        if (entry->button)
            Tap(entry->button.Get());
        else
            entry->ClickShop();
    }
    if (list->IsOpen()) {
        if (Platform::Button* close = list->closeButton.Get())
            close->Press();
        else
            list->HideShopList();
    }
    const int spent = foodBefore - StoredFood(*_canvas);
    const bool bought = entry && entry->LastLevel() != levelBefore;
    if (!bought) return false;
    _foodSpent += spent > 0 ? spent : 0;
    ++_upgradesBought;
    const int level = entry->LastLevel() < 0 ? levelBefore + 1 : entry->LastLevel();
    _events.push_back({_now, "upgrade", name, level});
    _measures.UpgradeBought(name, level, effectsBefore, _now);
    if (_strategy == Strategy::Tutorial && _goal < TutorialGoals().size() && TutorialGoals()[_goal].listEntry < 0)
        GoalReached();
    return true;
}

void AutoPlayer::Act() {
    // Upgrades are paid at once, so several may be bought in one look; one build at a time.
    for (int guard = 0; guard < 64; ++guard) {
        std::vector<Move> moves = PossibleMoves();
        if (!_ordering) std::erase_if(moves, [](const Move& move) { return !move.upgrade; });
        const std::optional<Move> move = Choose(moves);
        if (!move || !Perform(*move) || !move->upgrade) return;
    }
}

void AutoPlayer::TapWaitingWorkers(Platform::Engine& engine) {
    for (PeopleController* people : engine.FindObjectsOfType<PeopleController>()) {
        if (!people->IsAwaitActivate() || !people->HasntWork()) continue;
        if (Game::People::Module::TouchModule* touch = people->touchModule.Get()) touch->OnClickPeople.Invoke();
    }
}

}  // namespace App::Sim
