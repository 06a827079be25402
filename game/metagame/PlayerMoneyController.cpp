#include "game/metagame/PlayerMoneyController.hpp"

#include "game/metagame/PlayerMoneyInstruction.hpp"
#include "game/metagame/PlayerMoneyVisual.hpp"
#include "platform/prefs/PrefsStore.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Game::Metagame {

using Instruction::PlayerMoneyInstruction;

void PlayerMoneyController::Init() {
    Platform::PrefsStore& store = Platform::PrefsStore::Current();
    _playerMoneyCount = store.HasKey(MoneyKey) ? store.GetInt(MoneyKey, stratMoneyCount) : stratMoneyCount;
    textMoneyCounter.Init(_playerMoneyCount, changeTextTime);
}

std::shared_ptr<PlayerMoneyInstruction> PlayerMoneyController::AddMoney(int moneyCount,
                                                                        Platform::Transform& startLocation,
                                                                        const glm::vec3& startArea, float time) {
    DropFinished();
    auto instruction =
        std::make_shared<PlayerMoneyInstruction>(moneySpriteTemplate, maxMoneyVisual, minMoneyInVisual, *this);
    instruction->OnOneVisualComplete.Add(this, &PlayerMoneyController::OnOnePlayerMoneyMoneyAdd);
    instruction->OnAddComplete.Add(this, &PlayerMoneyController::SaveData);
    _instructions.push_back(instruction);
    instruction->AddMoney(moneyCount, startLocation, startArea, time);
    return instruction;
}

void PlayerMoneyController::OnOnePlayerMoneyMoneyAdd(int addMoney) {
    // Kept inside what an int holds (and above its lowest value, whose absolute value does not
    // fit), so a huge amount saturates instead of wrapping round.
    int64_t balance = static_cast<int64_t>(_playerMoneyCount) + addMoney;
    _playerMoneyCount = static_cast<int>(std::clamp<int64_t>(balance, INT_MIN + 1, INT_MAX));
    textMoneyCounter.ChangeTextValue(_playerMoneyCount);
    if (addMoney != 0) OnChangePlayerMoney.Invoke();
}

void PlayerMoneyController::RemoveMoney(int value) {
    OnOnePlayerMoneyMoneyAdd(value == INT_MIN ? INT_MAX : -value);
    SaveData();
}

void PlayerMoneyController::UpdateText(int money) {
    textMoneyCounter.ChangeTextValue(money);
}

void PlayerMoneyController::SaveData() {
    Platform::PrefsStore::Current().SetInt(MoneyKey, _playerMoneyCount);
}

void PlayerMoneyController::OnDisable() {
    // Hiding or destroying the counter stops the coin routines: what they have not spawned yet
    // is credited now. Coins already on their way credit themselves, on arrival or when they go.
    std::vector<std::shared_ptr<PlayerMoneyInstruction>> running = _instructions;
    for (const auto& instruction : running) instruction->FlushUnspawned();
    DropFinished();
}

void PlayerMoneyController::DropFinished() {
    _instructions.erase(std::remove_if(_instructions.begin(), _instructions.end(),
                                       [](const auto& instruction) { return instruction->IsFinished(); }),
                        _instructions.end());
}

}  // namespace Game::Metagame
