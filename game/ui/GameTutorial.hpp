#pragma once

#include "game/persistence/IntPrefsHandler.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>
#include <string>

class BaseBuilding;
namespace Morlun::Types {
class YieldSimpleEvent;
}
namespace Platform {
class Transform;
class UIAnimation;
}  // namespace Platform
namespace Game::UI::Control {
class StoragedResourcesControllerUI;
}
namespace Game::UI::Screen {
class BuildingListScreenUI;
class UpgradesListScreenUI;
}  // namespace Game::UI::Screen

namespace Game::UI {

// Leads a new player through the first nine goals: six buildings from the building list, a worker
// upgrade once there is food for it, then the inventory building and the tower's next level. It
// never checks what the player chose: each stage plays a highlight clip and moves on at the next
// awaited action of the main canvas (a list opened, a build started or completed, an upgrade
// bought). The goal under way is stored when it is finished, so a restart repeats the unfinished
// one from its start.
class GameTutorial final : public Platform::ComponentBase<GameTutorial> {
public:
    Platform::Ref<Platform::Transform> awaitSummary;
    Platform::Ref<Platform::UIAnimation> tutorialAnimation;
    template <typename V>
    void Fields(V& v) {
        v("awaitSummary", awaitSummary);
        v("tutorialAnimation", tutorialAnimation);
    }

    static constexpr const char* kProgressKey = "TutorialProgress";
    static constexpr int kGoalCount = 9;
    static constexpr int kCompleteProgress = 100;
    // The upgrade goal waits until the food storage holds more than this.
    static constexpr int kFoodForUpgrade = 7;

    // awaitAction is the main canvas's action signal; the canvas owns it and is this object's
    // parent, so it outlives the routine that waits on it.
    // buildingList, when given, lets a resumed goal whose building already stands at the goal's
    // level be passed over.
    void Init(Morlun::Types::YieldSimpleEvent& awaitAction, Control::StoragedResourcesControllerUI* storages,
              Screen::UpgradesListScreenUI* upgradesListScreen, Screen::BuildingListScreenUI* buildingList = nullptr);

    bool IsComplete() const { return _isComplete; }
    // The stored goal index (0 to 8 under way, 100 once complete).
    int Progress() const { return _tutorialProgress ? _tutorialProgress->Value() : 0; }
    int CurrentStep() const { return Progress() + 1; }
    const std::string& CurrentStepName() const { return _stepName; }

    // The step name of a goal (0 to 8); empty for any other index.
    static const char* StepName(int goal);

private:
    Platform::Routine TutorialCorr();
    Platform::Routine BuildingGoalCorr(const char* entryHighlight);
    Platform::Routine FoodWaitCorr();
    Platform::Routine WaitForFoodCorr();
    Platform::Routine UpgradeGoalCorr();
    Platform::Routine PlayAndWaitCorr(const char* clip);
    void Play(const char* clip);
    void StoreProgress(int progress);
    bool EnoughFood() const;
    const BaseBuilding* GoalBuilding(int goal) const;
    bool GoalAlreadyBuilt(int goal) const;
    void StepBackToMissingBuilding();

    Morlun::Types::YieldSimpleEvent* _awaitAction = nullptr;
    Platform::Ref<Control::StoragedResourcesControllerUI> _storages;
    Platform::Ref<Screen::UpgradesListScreenUI> _upgradesList;
    Platform::Ref<Screen::BuildingListScreenUI> _buildingList;
    std::unique_ptr<Morlun::GameData::PPSave::IntPrefsHandler> _tutorialProgress;
    std::string _stepName;
    bool _isComplete = false;
};

}  // namespace Game::UI
