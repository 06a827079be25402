#pragma once

#include "game/metagame/TEXT_TextMoneyCounter.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace Platform {
class Transform;
}

namespace Game::Metagame {

class PlayerMoneyVisual;
namespace Instruction {
class PlayerMoneyInstruction;
}

// The player's money: one balance kept in the preference store, shown by a rolling counter. An
// addition flies in as coins that credit their shares as they reach the counter; nothing of it is
// lost when the counter is hidden or destroyed while coins are on their way (the rest is credited
// at once then).
//
// Lives on the main canvas; shows what the scene draws until Init.
class PlayerMoneyController final : public Platform::ComponentBase<PlayerMoneyController> {
public:
    static constexpr const char* MoneyKey = "MoneyCount";

    UI::UIElements::Counter::TEXT_TextMoneyCounter textMoneyCounter;
    float changeTextTime = 0.3f;
    Platform::Ref<PlayerMoneyVisual> moneySpriteTemplate;
    int maxMoneyVisual = 50;
    int minMoneyInVisual = 5;
    int stratMoneyCount = 0;
    template <typename V>
    void Fields(V& v) {
        v("textMoneyCounter", textMoneyCounter);
        v("changeTextTime", changeTextTime);
        v("moneySpriteTemplate", moneySpriteTemplate);
        v("maxMoneyVisual", maxMoneyVisual);
        v("minMoneyInVisual", minMoneyInVisual);
        v("stratMoneyCount", stratMoneyCount);
        v.Check(maxMoneyVisual > 0, "maxMoneyVisual must be at least 1");
        v.Check(minMoneyInVisual > 0, "minMoneyInVisual must be at least 1");
    }

    // Raised when the balance changes by a non-zero amount.
    Platform::Event<> OnChangePlayerMoney;

    int PlayerMoneyCount() const { return _playerMoneyCount; }

    void Init();
    std::shared_ptr<Instruction::PlayerMoneyInstruction> AddMoney(int moneyCount, Platform::Transform& startLocation,
                                                                  const glm::vec3& startArea, float time);
    void OnOnePlayerMoneyMoneyAdd(int addMoney);
    // No floor: the balance may go below zero.
    void RemoveMoney(int value);
    void UpdateText(int money);
    void SaveData();

    void OnDisable() override;

private:
    void DropFinished();

    int _playerMoneyCount = 0;
    std::vector<std::shared_ptr<Instruction::PlayerMoneyInstruction>> _instructions;
};

}  // namespace Game::Metagame
