/*
 * Turns one amount of money into a run of coins and reports every share as it lands. AddMoney
 * fixes the share size and starts SpawnCorr on the owner; that routine takes shares off _unspawned
 * and has SpawnVisualMoney clone a coin for each, and a landing coin comes back through
 * OnVisualComplete. Money that no coin carries yet stays in _unspawned, where FlushUnspawned can
 * pay it out in one piece. Listeners should be attached before AddMoney, since some of its paths
 * raise the events before it returns.
 */
#include "game/metagame/PlayerMoneyInstruction.hpp"

#include "game/metagame/PlayerMoneyController.hpp"
#include "game/metagame/PlayerMoneyVisual.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

#include <algorithm>
#include <cmath>

namespace Game::Metagame::Instruction {

using namespace Platform;

PlayerMoneyInstruction::PlayerMoneyInstruction(Ref<PlayerMoneyVisual> moneySpriteTemplate, int maxMoneyVisual,
                                               int minMoneyInVisual, PlayerMoneyController& owner)
    : _moneySpriteTemplate(moneySpriteTemplate),
      _maxMoneyVisual(maxMoneyVisual),
      _minMoneyInVisual(minMoneyInVisual),
      _owner(&owner) {}

// The share is rounded down and the spawning loop sends the remainder in a further coin: 13 with a
// least share of 5 gives 13 / 5 = 2 visuals of 6, flown as 6, 6 and 1. With a limit of 50, 1000
// gives 50 visuals of 20.
PlayerMoneyInstruction::Split PlayerMoneyInstruction::SplitMoney(int moneyCount, int maxMoneyVisual,
                                                                 int minMoneyInVisual) {
    Split split;
    if (moneyCount <= 0) return split;
    int perCoin = std::max(1, minMoneyInVisual);
    // The outer max keeps the divisor below at one or more, both for an amount under the least
    // share (3 / 5 = 0) and for a limit of zero.
    split.visuals = std::max(1, std::min(maxMoneyVisual, moneyCount / perCoin));
    split.moneyInVisual = moneyCount / split.visuals;
    return split;
}

void PlayerMoneyInstruction::AddMoney(int moneyCount, Transform& startLocation, const glm::vec3& startArea,
                                      float time) {
    if (moneyCount == 0) {
        OnAddComplete.Invoke();
        return;
    }
    if (moneyCount < 0) {
        // Coins cannot carry a debt; taking money is RemoveMoney's.
        Log::Error("PlayerMoneyController: a negative amount is not added: " + std::to_string(moneyCount));
        return;
    }
    _unspawned = moneyCount;
    _moneyInVisual = SplitMoney(moneyCount, _maxMoneyVisual, _minMoneyInVisual).moneyInVisual;
    PlayerMoneyController* owner = _owner.Get();
    if (!owner || !owner->IsActiveAndEnabled() || !_moneySpriteTemplate) {
        // No coin can fly (the counter is hidden, or there is no coin): the money arrives at once.
        if (owner && !_moneySpriteTemplate) Log::Error("PlayerMoneyController: no coin template; money added at once");
        // _unspawned already holds the full amount, so this raises it as a single share before
        // AddMoney returns.
        FlushUnspawned();
        return;
    }
    // Raised before the routine starts, because the routine itself lowers it when it ends.
    _spawning = true;
    owner->StartCoroutine(SpawnCorr(shared_from_this(), Ref<Transform>(&startLocation), startArea, time));
}

// A static function taking its arguments by value: the coroutine frame then owns the instruction's
// shared pointer and its own copy of the area, which must outlive the call to AddMoney.
Routine PlayerMoneyInstruction::SpawnCorr(std::shared_ptr<PlayerMoneyInstruction> self, Ref<Transform> startLocation,
                                          glm::vec3 startArea, float time) {
    int visuals = SplitMoney(self->_unspawned, self->_maxMoneyVisual, self->_minMoneyInVisual).visuals;
    // With a time of about zero the loop never suspends, and all coins appear in one go.
    bool timed = std::fabs(time) > 0.000001f;
    float timeBetweenSpawn = timed ? time / static_cast<float>(visuals) : 0.0f;
    // _unspawned is the remainder: FlushUnspawned may hand it over between two spawns.
    while (self->_unspawned > 0) {
        int share = std::min(self->_unspawned, self->_moneyInVisual);
        // Taken off before the coin is made, so a handler that calls FlushUnspawned meanwhile
        // cannot hand over the same share again.
        self->_unspawned -= share;
        self->SpawnVisualMoney(startLocation.Get(), startArea, share);
        if (timed) co_await WaitForSeconds(timeBetweenSpawn);
    }
    self->_spawning = false;
    // Coins still in the air leave the completion to OnVisualComplete, when the last of them
    // lands.
    if (self->allVisuals.empty()) self->OnAddComplete.Invoke();
}

void PlayerMoneyInstruction::SpawnVisualMoney(Transform* startLocation, const glm::vec3& startArea, int share) {
    PlayerMoneyController* owner = _owner.Get();
    PlayerMoneyVisual* prototype = _moneySpriteTemplate.Get();
    // The owner or the template can go between two spawns; the share is then reported without a
    // coin, so the money still arrives.
    if (!owner || !prototype) {
        OnOneVisualComplete.Invoke(share);
        return;
    }
    Transform& node = owner->GetTransform();
    PlayerMoneyVisual& coin = Platform::Instantiate(*prototype, &node);
    // The template may be a hidden object of the interface.
    coin.GetGameObject().SetActive(true);
    allVisuals.emplace_back(&coin);
    // The coin's handler holds the instruction weakly, so a flying coin does not keep it alive.
    std::weak_ptr<PlayerMoneyInstruction> weak = weak_from_this();
    coin.OnComplete.Add([weak](PlayerMoneyVisual* visual, int money) {
        if (std::shared_ptr<PlayerMoneyInstruction> self = weak.lock()) self->OnVisualComplete(visual, money);
    });
    // The zero end position is local to the owner's node, so the coin flies to the owner itself;
    // if the start location is gone, it starts there too.
    coin.Init(node, startLocation ? *startLocation : node, startArea, share, glm::vec3(0.0f));
}

void PlayerMoneyInstruction::OnVisualComplete(PlayerMoneyVisual* visual, int money) {
    // Held for the rest of this call: a handler may drop the owner's hold on this instruction.
    std::shared_ptr<PlayerMoneyInstruction> keep = shared_from_this();
    // Reported while the coin is still listed, so IsFinished stays false during the handlers.
    OnOneVisualComplete.Invoke(money);
    // References to coins that no longer exist are dropped as well, or the list might never become
    // empty.
    allVisuals.erase(
        std::remove_if(allVisuals.begin(), allVisuals.end(),
                       [visual](const Ref<PlayerMoneyVisual>& coin) { return !coin || coin.Get() == visual; }),
        allVisuals.end());
    if (allVisuals.empty()) OnAddComplete.Invoke();
}

void PlayerMoneyInstruction::FlushUnspawned() {
    if (_unspawned == 0 && !_spawning) return;
    std::shared_ptr<PlayerMoneyInstruction> keep = shared_from_this();
    int rest = _unspawned;
    // Both fields are cleared before the events, so a nested call returns at the first check and a
    // routine still running leaves its loop.
    _unspawned = 0;
    _spawning = false;
    if (rest != 0) OnOneVisualComplete.Invoke(rest);
    if (allVisuals.empty()) OnAddComplete.Invoke();
}

}  // namespace Game::Metagame::Instruction
