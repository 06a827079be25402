/*
 * Flies a plane from a start point to an end point again and again, and turns a tap on it into a
 * rewarded video with a resource reward. Init prepares one reusable tween and starts CallCorr, the
 * loop that decides when StartMove may launch. When the tween ends, FlyComplete raises
 * _flyCompleteEvent, which lets the loop go on to the next pause. Taps take a separate path:
 * HandleTap asks AdsController, whose answer reaches RewardComplete.
 */
#include "game/metagame/AirplaneReward.hpp"

#include "game/buildings/WorldTower.hpp"
#include "game/monetization/AdsController.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "game/types/ResourceCapacity.hpp"
#include "platform/core/Random.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/tween/Tween.hpp"

#include <vector>

// Needs both startPoint and endPoint: without either it returns before the tween, the propeller
// spin and the loop exist, so the plane never sets out by itself. Call it once, as each full run
// starts another CallCorr.
void AirplaneReward::Init(AdsController* adsController, GameResourceManager* resourceManager,
                          PeoplesManager* peoplesManager, WorldTower* wordTower) {
    _adsController = adsController;
    _resourceManager = resourceManager;
    _peoplesManager = peoplesManager;
    // Has to exist before CallCorr starts, since the loop uses it unchecked.
    _flyCompleteEvent = std::make_unique<Morlun::Types::YieldSimpleEvent>();

    Platform::Transform& plane = GetTransform();
    const Platform::Transform* start = startPoint.Get();
    const Platform::Transform* end = endPoint.Get();
    if (!start || !end) return;
    // Facing along the flight from where it sets out.
    plane.SetPosition(start->Position());
    plane.LookAt(end->Position());
    Platform::Ref<AirplaneReward> self(this);
    // One flight, replayed: kept when it completes and paused until the next call.
    _moveTween = Platform::Tween::Move(plane, end->Position(), speed)
                     .SetSpeedBased()
                     .SetEase(Platform::Ease::Linear)
                     .SetAutoKill(false)
                     .From(start->Position())
                     .OnComplete([self] {
                         if (self) self->FlyComplete();
                     })
                     .Pause();
    if (Platform::Transform* blades = propeller.Get())
        Platform::Tween::LocalRotate(*blades, glm::vec3(0.0f, 360.0f, 0.0f), 1.0f, Platform::RotateMode::FastBeyond360)
            .SetEase(Platform::Ease::Linear)
            .SetLoops(-1, Platform::LoopType::Restart);
    StartCoroutine(CallCorr(Platform::Ref<WorldTower>(wordTower)));
}

// Arms the tap afresh, so one flight allows at most one video request.
void AirplaneReward::StartMove() {
    _moveTween.Restart();
    _isTappable = true;
}

void AirplaneReward::FlyComplete() {
    if (_flyCompleteEvent) _flyCompleteEvent->Invoke();
    _moveTween.Pause();
    if (const Platform::Transform* start = startPoint.Get()) GetTransform().SetPosition(start->Position());
}

void AirplaneReward::HandleTap() {
    if (!_isTappable) return;
    // Cleared before asking: a second tap while the video opens must not ask again.
    _isTappable = false;
    AdsController* ads = _adsController.Get();
    if (!ads) return;
    Platform::Ref<AirplaneReward> self(this);
    ads->TryShowReward([self](bool rewardSuccess) {
        if (self) self->RewardComplete(rewardSuccess);
    });
}

void AirplaneReward::RewardComplete(bool rewardSuccess) {
    if (!rewardSuccess) return;
    GameResourceManager* resources = _resourceManager.Get();
    if (!resources) return;
    resources->CreateResourceContainers(
        std::vector<ResourceCapacity>{ResourceCapacity(ResourceType::Wood, Platform::Random::Range(15, 25))});
    resources->CreateResourceContainers(
        std::vector<ResourceCapacity>{ResourceCapacity(ResourceType::Rock, Platform::Random::Range(15, 25))});
}

Platform::Routine AirplaneReward::CallCorr(Platform::Ref<WorldTower> wordTower) {
    // An empty tower reference counts as not built, so the loop then stays here.
    Platform::WaitUntil towerBuilt([wordTower] { return wordTower && wordTower->BuildingLevel() > 0; });
    co_await towerBuilt;
    for (;;) {
        // Game time: the speed boost brings the next flight sooner.
        Platform::WaitForSeconds pause(delay);
        // The pause counts from the end of the last flight: with delay 120 and a path of 60 units
        // at speed 6, a flight lasts 10 s and launches are at least 130 s apart.
        co_await pause;
        Platform::Ref<PeoplesManager> peoples = _peoplesManager;
        Platform::WaitUntil building([peoples] { return peoples && peoples->IsBuildProccess(); });
        co_await building;
        StartMove();
        Platform::Routine flown = _flyCompleteEvent->WaitForEvent();
        co_await flown;
    }
}
