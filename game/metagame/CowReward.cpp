/*
 * Runs the cow's visits as an endless coroutine and turns a tap into a rewarded video. Init has to
 * come first: it stores the services, ties the walk animation to the movement module's events and
 * starts CallCorr. That loop alternates StartMove and MoveComplete, while HandleTap and
 * RewardComplete run beside it, linked to it only by _isTappable, which StartMove sets and a tap
 * clears.
 */
#include "game/metagame/CowReward.hpp"

#include "game/buildings/WorldTower.hpp"
#include "game/monetization/AdsController.hpp"
#include "game/people/module/PathfindingMoveModule.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "game/types/MoveTargetPoint.hpp"
#include "game/types/ResourceCapacity.hpp"
#include "game/ui/StoragedResourcesControllerUI.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Random.hpp"
#include "platform/scene/Transform.hpp"

#include <glm/glm.hpp>

#include <vector>

using Game::People::Module::PathfindingMoveModule;

CowReward::~CowReward() {
    if (PathfindingMoveModule* module = moveModule.Get(); module && _subscribed) {
        module->OnStartMove.Remove(this, &CowReward::Walking);
        module->OnEndMove.Remove(this, &CowReward::Standing);
        module->OnChangeSpeed.Remove(this, &CowReward::SpeedChanged);
    }
}

void CowReward::Init(AdsController* adsController, GameResourceManager* resourceManager,
                     Game::UI::Control::StoragedResourcesControllerUI* storagedResourcesControllerUI,
                     WorldTower* wordTower) {
    _adsController = adsController;
    _resourceManager = resourceManager;
    _storagedResourcesControllerUI = storagedResourcesControllerUI;
    if (PathfindingMoveModule* module = moveModule.Get()) {
        module->Init();
        // The flag keeps a repeated Init from adding the handlers twice, and tells the destructor
        // whether there is anything to remove.
        if (!_subscribed) {
            module->OnStartMove.Add(this, &CowReward::Walking);
            module->OnEndMove.Add(this, &CowReward::Standing);
            module->OnChangeSpeed.Add(this, &CowReward::SpeedChanged);
            _subscribed = true;
        }
    }
    StartCoroutine(CallCorr(Platform::Ref<WorldTower>(wordTower)));
}

void CowReward::StartMove() {
    _isTappable = true;
    _isVisiting = true;
    PathfindingMoveModule* module = moveModule.Get();
    const Platform::Transform* start = startPoint.Get();
    const Platform::Transform* end = endPoint.Get();
    if (!module || !start || !end) return;
    // From (0, 0, 0) to (3, 0, 4) the squared length is 25, so ahead is (0.6, 0, 0.8) and the cow
    // looks at (3.6, 0, 4.8). When both points coincide, normalizing would divide by zero, so
    // ahead stays zero.
    const glm::vec3 path = end->Position() - start->Position();
    // Looking one step past the goal keeps it facing the way it walked.
    const glm::vec3 ahead = glm::dot(path, path) > 1e-12f ? glm::normalize(path) : glm::vec3(0.0f);
    module->SetTarget(Morlun::Types::MoveTargetPoint(end->Position(), end->Position() + ahead), 0.0f);
}

void CowReward::MoveComplete() {
    _isVisiting = false;
    // Sets the position directly, so the cow jumps back instead of walking.
    if (const Platform::Transform* start = startPoint.Get()) GetTransform().SetPosition(start->Position());
}

void CowReward::HandleTap() {
    if (!_isTappable) return;
    // Cleared before asking: a second tap while the video opens must not ask again.
    _isTappable = false;
    AdsController* ads = _adsController.Get();
    if (!ads) return;
    // The answer comes through a callback that may outlive the cow, so it holds a Ref and checks
    // it instead of capturing this.
    Platform::Ref<CowReward> self(this);
    ads->TryShowReward([self](bool rewardSuccess) {
        if (self) self->RewardComplete(rewardSuccess);
    });
}

void CowReward::RewardComplete(bool rewardSuccess) {
    if (!rewardSuccess) return;
    if (GameResourceManager* resources = _resourceManager.Get())
        resources->CreateResourceContainers(
            std::vector<ResourceCapacity>{ResourceCapacity(ResourceType::Eat, Platform::Random::Range(10, 20))});
}

bool CowReward::FoodIsActive() const {
    const Game::UI::Control::StoragedResourcesControllerUI* storages = _storagedResourcesControllerUI.Get();
    return storages && storages->FoodIsActive();
}

bool CowReward::FoodIsLow() const {
    const Game::UI::Control::StoragedResourcesControllerUI* storages = _storagedResourcesControllerUI.Get();
    // Strictly below the limit: 9 units call the cow, 10 do not. Without the storage UI the answer
    // is false, so no visit starts.
    return storages && storages->GetResourceCount(ResourceType::Eat) < kLowFood;
}

Platform::Routine CowReward::CallCorr(Platform::Ref<WorldTower> wordTower) {
    Platform::Ref<CowReward> self(this);
    Platform::WaitUntil ready(
        [wordTower, self] { return wordTower && wordTower->BuildingLevel() > 0 && self && self->FoodIsActive(); });
    co_await ready;
    Platform::WaitForSeconds firstPause(delay);
    co_await firstPause;
    // The tower and storage are checked once, before the loop; from here only food matters. With
    // food low throughout and the default delay, visits start about 120, 280 and 440 s after that
    // check: 40 s of stay plus 120 s of pause apart. A shortage that ends during the pause brings
    // no visit.
    for (;;) {
        Platform::WaitUntil hungry([self] { return self && self->FoodIsLow(); });
        co_await hungry;
        StartMove();
        Platform::WaitForSeconds stay(kStayTime);
        co_await stay;
        MoveComplete();
        Platform::WaitForSeconds pause(delay);
        co_await pause;
    }
}

void CowReward::Walking() {
    if (Platform::Animator* walk = animator.Get()) walk->SetTrigger("move");
}

void CowReward::Standing() {
    if (Platform::Animator* walk = animator.Get()) walk->SetTrigger("idle");
}

void CowReward::SpeedChanged(float share) {
    if (Platform::Animator* walk = animator.Get()) walk->SetFloat("moveSpeed", share);
}
