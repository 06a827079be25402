#pragma once

#include "game/types/YieldSimpleEvent.hpp"
#include "platform/input/TapHandler.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/tween/TweenHandle.hpp"

#include <memory>

namespace Platform {
class Transform;
}

class AdsController;
class GameResourceManager;
class PeoplesManager;
class WorldTower;

// The airplane that crosses the sky while the tribe is building, once the tower stands. A tap
// on it during a flight asks for one rewarded video; a video watched to the end drops a pile of
// wood and then a pile of rock. One flight is prepared once and replayed; between flights the
// plane waits at its start point, out of sight.
//
// Scene settings: "delay" (120 s of game time between flights), "startPoint", "endPoint",
// "speed" (world units per second), "propeller" (spun about its up axis while the plane exists).
// Its collider (on this object or below it) takes the taps.
class AirplaneReward final : public Platform::ComponentBase<AirplaneReward, Platform::TapHandler> {
public:
    float delay = 120.0f;
    Platform::Ref<Platform::Transform> startPoint;
    Platform::Ref<Platform::Transform> endPoint;
    float speed = 6.0f;
    Platform::Ref<Platform::Transform> propeller;

    template <typename V>
    void Fields(V& v) {
        Platform::TapHandler::Fields(v);
        v("delay", delay, Platform::NotNegative());
        v("startPoint", startPoint, Platform::Required());
        v("endPoint", endPoint, Platform::Required());
        v("speed", speed, Platform::Positive());
        v("propeller", propeller);
    }

    void Init(AdsController* adsController, GameResourceManager* resourceManager, PeoplesManager* peoplesManager,
              WorldTower* wordTower);
    void StartMove();
    void FlyComplete();
    void HandleTap() override;
    void RewardComplete(bool rewardSuccess);

    bool IsTappable() const { return _isTappable; }
    bool IsFlying() const { return _moveTween.IsPlaying(); }

private:
    Platform::Routine CallCorr(Platform::Ref<WorldTower> wordTower);

    Platform::Ref<AdsController> _adsController;
    Platform::Ref<GameResourceManager> _resourceManager;
    Platform::Ref<PeoplesManager> _peoplesManager;
    Platform::TweenHandle _moveTween;
    bool _isTappable = false;
    std::unique_ptr<Morlun::Types::YieldSimpleEvent> _flyCompleteEvent;
};
