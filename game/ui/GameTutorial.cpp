#include "game/ui/GameTutorial.hpp"

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/types/ResourceType.hpp"
#include "game/types/YieldSimpleEvent.hpp"
#include "game/ui/BuildingListScreenUI.hpp"
#include "game/ui/ShopComponent.hpp"
#include "game/ui/StoragedResourcesControllerUI.hpp"
#include "game/ui/UpgradesListScreenUI.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/UIAnimation.hpp"

#include <string>

namespace Game::UI {

namespace {

// The goals in order, with the highlight of the building-list entry each needs, that entry's
// place in the list and the level the goal builds. The entries follow the buildings manager's
// list: 0 the axe, 1 the tower, 2 the workbench, 3 the wood storage, 4 the pickaxe, 5 the food
// hut, 6 the backpack maker (the inventory upgrade). Goal 6 is the worker upgrade, which has no
// building-list entry.
struct Goal {
    const char* stepName;
    const char* entryHighlight;
    int entry;  // -1: no building-list entry
    int level;
};
constexpr Goal kGoals[GameTutorial::kGoalCount] = {
    {"craft_axe", "Select_1", 0, 1},       {"build_tower", "Select_2", 1, 1},
    {"build_workbench", "Select_3", 2, 1}, {"build_wood_storage", "Select_4", 3, 1},
    {"craft_pickaxe", "Select_5", 4, 1},   {"build_house", "Select_6", 5, 1},
    {"upgrade_people", nullptr, -1, 0},    {"Upgrade_inventory", "Select_7", 6, 1},
    {"Upgrade_tower", "Select_2", 1, 2},
};
constexpr int kUpgradeGoal = 6;

}  // namespace

const char* GameTutorial::StepName(int goal) {
    return goal >= 0 && goal < kGoalCount ? kGoals[goal].stepName : "";
}

void GameTutorial::Init(Morlun::Types::YieldSimpleEvent& awaitAction, Control::StoragedResourcesControllerUI* storages,
                        Screen::UpgradesListScreenUI* upgradesListScreen, Screen::BuildingListScreenUI* buildingList) {
    _awaitAction = &awaitAction;
    _storages = Platform::Ref<Control::StoragedResourcesControllerUI>(storages);
    _upgradesList = Platform::Ref<Screen::UpgradesListScreenUI>(upgradesListScreen);
    _buildingList = Platform::Ref<Screen::BuildingListScreenUI>(buildingList);
    _tutorialProgress = std::make_unique<Morlun::GameData::PPSave::IntPrefsHandler>(kProgressKey, 0);
    StepBackToMissingBuilding();
    const int progress = _tutorialProgress->Value();
    _isComplete = progress >= kGoalCount;
    if (progress < kGoalCount) StartCoroutine(TutorialCorr());
}

Platform::Routine GameTutorial::TutorialCorr() {
    int goal = _tutorialProgress->Value();
    if (goal < 0 || goal >= kGoalCount) {
        Platform::Log::Error("TutorialComplete");
        _isComplete = true;
        co_return;
    }
    _stepName = StepName(goal);
    for (; goal < kGoalCount; ++goal) {
        if (goal == kUpgradeGoal) {
            Platform::Routine food = FoodWaitCorr();
            co_await food;
            Platform::Routine upgrade = UpgradeGoalCorr();
            co_await upgrade;
        } else if (GoalAlreadyBuilt(goal)) {
            // The goal's level was saved but the game ended before the goal was stored: asking
            // for the building again would point at an entry that may not be orderable.
            Platform::Log::Info(std::string("Tutorial: ") + kGoals[goal].stepName + " is already built");
        } else {
            Platform::Routine building = BuildingGoalCorr(kGoals[goal].entryHighlight);
            co_await building;
        }
        if (goal + 1 < kGoalCount) {
            StoreProgress(goal + 1);
            _stepName = StepName(goal + 1);
        }
    }
    StoreProgress(kCompleteProgress);
    Play("UnblockAll");
    Platform::Log::Error("TutorialComplete");
    _isComplete = true;
}

// The player opens the building list, starts a build, and the screen stays blocked until it
// completes.
Platform::Routine GameTutorial::BuildingGoalCorr(const char* entryHighlight) {
    Platform::Routine open = PlayAndWaitCorr("ClickBuildings");
    co_await open;
    Platform::Routine start = PlayAndWaitCorr(entryHighlight);
    co_await start;
    Platform::Routine complete = PlayAndWaitCorr("BlockAll");
    co_await complete;
}

// An upgrade costs more food than a new player has: the hint asks for patience until the
// tribe has gathered enough. Whatever the player did meanwhile is forgotten when the wait ends:
// an action remembered from it (the building list opened while waiting, after a restart) would
// pass the upgrade goal's first stage at once and ask for an upgrade with the upgrades list
// closed, which nothing could then answer.
Platform::Routine GameTutorial::FoodWaitCorr() {
    Platform::Routine wait = WaitForFoodCorr();
    co_await wait;
    if (_awaitAction) _awaitAction->Clear();
}

Platform::Routine GameTutorial::WaitForFoodCorr() {
    if (EnoughFood()) co_return;
    if (Platform::Transform* summary = awaitSummary.Get()) {
        Platform::Ref<Platform::Transform> shown = awaitSummary;
        Platform::Tween::Scale(*summary, 1.0f, 0.9f).SetEase(Platform::Ease::OutBounce).OnStart([shown] {
            if (shown) shown->GetGameObject().SetActive(true);
        });
    }
    Platform::WaitUntil enough([this] { return EnoughFood(); });
    co_await enough;
    if (Platform::Transform* summary = awaitSummary.Get()) {
        Platform::Ref<Platform::Transform> shown = awaitSummary;
        Platform::Tween::Scale(*summary, 0.0f, 0.5f).OnComplete([shown] {
            if (shown) shown->GetGameObject().SetActive(false);
        });
    }
}

Platform::Routine GameTutorial::UpgradeGoalCorr() {
    _stepName = StepName(kUpgradeGoal);
    Platform::Routine open = PlayAndWaitCorr("ClickUpgrade");
    co_await open;
    Play("Select_1_Upgrade");
    if (Screen::UpgradesListScreenUI* list = _upgradesList.Get())
        if (Morlun::Types::YieldSimpleEvent* bought = list->WaitForUpgrade()) {
            Platform::Routine wait = bought->WaitForEvent();
            co_await wait;
        }
    if (Screen::UpgradesListScreenUI* list = _upgradesList.Get()) list->HideShopList();
    Play("CloseUpgrade");
    for (int frame = 0; frame < 3; ++frame) {
        Platform::NextFrame next;
        co_await next;
    }
}

// The stored goal can be ahead of the buildings file: the goal is stored at the end of the frame
// in which a level completes, the file a moment later on the writer, and a game that ends between
// the two has the goal without the level. Resuming there would ask for a building whose
// requirement (the missing level) cannot be ordered from the tutorial, so the tutorial goes back
// to the first goal whose building is missing; the goals after it that stand are passed over as
// usual. A finished tutorial stays finished: nothing it asks for is blocked any more.
void GameTutorial::StepBackToMissingBuilding() {
    const int progress = _tutorialProgress->Value();
    if (!_buildingList || progress <= 0 || progress >= kGoalCount) return;
    for (int goal = 0; goal < progress; ++goal) {
        const BaseBuilding* building = GoalBuilding(goal);
        if (!building || building->BuildingLevel() >= kGoals[goal].level) continue;
        Platform::Log::Warning(std::string("Tutorial: the stored goal ") + kGoals[progress].stepName + " is ahead of " +
                               "the buildings; " + kGoals[goal].stepName +
                               " is not built, so the tutorial resumes there");
        StoreProgress(goal);
        return;
    }
}

// The building of a goal's building-list entry; null for the upgrade goal or a list without it.
const BaseBuilding* GameTutorial::GoalBuilding(int goal) const {
    const Goal& wanted = kGoals[goal];
    const Screen::BuildingListScreenUI* list = _buildingList.Get();
    if (wanted.entry < 0 || !list) return nullptr;
    const auto& entries = list->ShopComponents();
    const auto entry = static_cast<size_t>(wanted.entry);
    if (entry >= entries.size() || !entries[entry]) return nullptr;
    const BuildingHandler* handler = entries[entry]->Handler();
    return handler ? handler->Building() : nullptr;
}

// Whether the building a goal asks for stands at the level the goal builds already.
bool GameTutorial::GoalAlreadyBuilt(int goal) const {
    const BaseBuilding* building = GoalBuilding(goal);
    return building && building->BuildingLevel() >= kGoals[goal].level;
}

Platform::Routine GameTutorial::PlayAndWaitCorr(const char* clip) {
    Play(clip);
    if (!_awaitAction) co_return;
    Platform::Routine wait = _awaitAction->WaitForEvent();
    co_await wait;
}

void GameTutorial::Play(const char* clip) {
    if (Platform::UIAnimation* animation = tutorialAnimation.Get()) animation->Play(clip);
}

void GameTutorial::StoreProgress(int progress) {
    _tutorialProgress->Value(progress);
}

bool GameTutorial::EnoughFood() const {
    const Control::StoragedResourcesControllerUI* storages = _storages.Get();
    return storages && storages->GetResourceCount(::ResourceType::Eat) > kFoodForUpgrade;
}

}  // namespace Game::UI
