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

#include <cstdlib>
#include <string>
#include <string_view>

namespace Game::UI {

namespace {

// The goals in order, with the highlight of the building-list entry each needs. The entries follow
// the buildings manager's list: 1 the axe, 2 the tower, 3 the workbench, 4 the wood storage, 5 the
// pickaxe, 6 the food hut, 7 the backpack maker (the inventory upgrade). Goal 6 is the worker
// upgrade, which has no building-list entry.
struct Goal {
    const char* stepName;
    const char* entryHighlight;
};
constexpr Goal kGoals[GameTutorial::kGoalCount] = {
    {"craft_axe", "Select_1"},          {"build_tower", "Select_2"},       {"build_workbench", "Select_3"},
    {"build_wood_storage", "Select_4"}, {"craft_pickaxe", "Select_5"},     {"build_house", "Select_6"},
    {"upgrade_people", nullptr},        {"Upgrade_inventory", "Select_7"}, {"Upgrade_tower", "Select_2"},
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
// tribe has gathered enough.
Platform::Routine GameTutorial::FoodWaitCorr() {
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

// Whether the building a goal asks for stands at the level the goal leads to already. A goal's
// entry is "Select_N" (the building list's N-th entry); its level is one more than the number of
// earlier goals on the same entry.
bool GameTutorial::GoalAlreadyBuilt(int goal) const {
    const char* entry = kGoals[goal].entryHighlight;
    const Screen::BuildingListScreenUI* list = _buildingList.Get();
    constexpr std::string_view kPrefix = "Select_";
    if (!entry || !list || std::string_view(entry).substr(0, kPrefix.size()) != kPrefix) return false;
    const int index = std::atoi(entry + kPrefix.size()) - 1;
    const auto& entries = list->ShopComponents();
    if (index < 0 || static_cast<size_t>(index) >= entries.size() || !entries[static_cast<size_t>(index)]) return false;
    const BuildingHandler* handler = entries[static_cast<size_t>(index)]->Handler();
    const BaseBuilding* building = handler ? handler->Building() : nullptr;
    if (!building) return false;
    int level = 1;
    for (int earlier = 0; earlier < goal; ++earlier)
        if (kGoals[earlier].entryHighlight && std::string_view(kGoals[earlier].entryHighlight) == entry) ++level;
    return building->BuildingLevel() >= level;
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
