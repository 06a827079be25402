#pragma once

#include "platform/input/TapHandler.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"

namespace Platform {
class Animator;
class Transform;
}  // namespace Platform

namespace Game::People::Module {
class PathfindingMoveModule;
}
namespace Game::UI::Control {
class StoragedResourcesControllerUI;
}

class AdsController;
class GameResourceManager;
class WorldTower;

// The cow that walks into the village when food runs low (fewer than 10 units in the food
// storage), once the tower stands and the food storage is built. A tap on it during its walk
// asks for one rewarded video; a video watched to the end drops a pile of food. It walks on the
// workers' path-finding movement, stays 40 s of game time, then is back at its start point.
//
// Scene settings: "delay" (120 s of game time between visits), "moveModule", "startPoint",
// "endPoint", "animator" (its walk cycle: trigger "move" while walking, "idle" when standing,
// float "moveSpeed" as the share of full speed). Its collider takes the taps.
class CowReward final : public Platform::ComponentBase<CowReward, Platform::TapHandler> {
public:
    float delay = 120.0f;
    Platform::Ref<Game::People::Module::PathfindingMoveModule> moveModule;
    Platform::Ref<Platform::Transform> startPoint;
    Platform::Ref<Platform::Transform> endPoint;
    Platform::Ref<Platform::Animator> animator;

    // A visit lasts this long, in game time.
    static constexpr float kStayTime = 40.0f;
    // Below this many food units the cow comes.
    static constexpr int kLowFood = 10;

    template <typename V>
    void Fields(V& v) {
        Platform::TapHandler::Fields(v);
        v("delay", delay, Platform::NotNegative());
        v("moveModule", moveModule, Platform::Required());
        v("startPoint", startPoint, Platform::Required());
        v("endPoint", endPoint, Platform::Required());
        v("animator", animator);
    }

    ~CowReward() override;

    void Init(AdsController* adsController, GameResourceManager* resourceManager,
              Game::UI::Control::StoragedResourcesControllerUI* storagedResourcesControllerUI, WorldTower* wordTower);
    void StartMove();
    void MoveComplete();
    void HandleTap() override;
    void RewardComplete(bool rewardSuccess);

    bool IsTappable() const { return _isTappable; }
    // Between StartMove and MoveComplete.
    bool IsVisiting() const { return _isVisiting; }

private:
    Platform::Routine CallCorr(Platform::Ref<WorldTower> wordTower);
    bool FoodIsActive() const;
    bool FoodIsLow() const;
    void Walking();
    void Standing();
    void SpeedChanged(float share);

    Platform::Ref<AdsController> _adsController;
    Platform::Ref<GameResourceManager> _resourceManager;
    Platform::Ref<Game::UI::Control::StoragedResourcesControllerUI> _storagedResourcesControllerUI;
    bool _isTappable = false;
    bool _isVisiting = false;
    bool _subscribed = false;
};
