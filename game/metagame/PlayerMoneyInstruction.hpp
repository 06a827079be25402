#pragma once

#include "platform/core/Event.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Ref.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace Platform {
class Transform;
}

namespace Game::Metagame {
class PlayerMoneyController;
class PlayerMoneyVisual;
}  // namespace Game::Metagame

namespace Game::Metagame::Instruction {

// One addition of money shown as flying coins: splits the amount into shares, spawns a coin per
// share under the owner and raises OnOneVisualComplete with each share as its coin arrives.
//
// Made by the controller for each AddMoney and kept by it (and by the spawning routine) until
// every share has been handed over. Every share is handed over exactly once: by its coin on
// arrival, by its coin when it is destroyed on the way, or, for shares no coin carries yet when
// the owner goes out of play, by FlushUnspawned.
class PlayerMoneyInstruction final : public std::enable_shared_from_this<PlayerMoneyInstruction> {
public:
    PlayerMoneyInstruction(Platform::Ref<PlayerMoneyVisual> moneySpriteTemplate, int maxMoneyVisual,
                           int minMoneyInVisual, PlayerMoneyController& owner);

    Platform::Event<int> OnOneVisualComplete;
    Platform::Event<> OnAddComplete;
    std::vector<Platform::Ref<PlayerMoneyVisual>> allVisuals;

    void AddMoney(int moneyCount, Platform::Transform& startLocation, const glm::vec3& startArea, float time);
    // Hands over at once the money no coin carries yet (the owner is being hidden or destroyed,
    // which stops the spawning routine).
    void FlushUnspawned();
    // Nothing left to spawn and no coin on its way.
    bool IsFinished() const { return !_spawning && _unspawned == 0 && allVisuals.empty(); }

    // How many coins carry an amount, and the share of each but perhaps the last (which carries
    // what is left): { visuals, moneyInVisual }. An amount too small for one coin of the least
    // share goes in one coin of its own.
    struct Split {
        int visuals = 0;
        int moneyInVisual = 0;
    };
    static Split SplitMoney(int moneyCount, int maxMoneyVisual, int minMoneyInVisual);

private:
    static Platform::Routine SpawnCorr(std::shared_ptr<PlayerMoneyInstruction> self,
                                       Platform::Ref<Platform::Transform> startLocation, glm::vec3 startArea,
                                       float time);
    void SpawnVisualMoney(Platform::Transform* startLocation, const glm::vec3& startArea, int share);
    void OnVisualComplete(PlayerMoneyVisual* visual, int money);

    Platform::Ref<PlayerMoneyVisual> _moneySpriteTemplate;
    int _maxMoneyVisual = 50;
    int _minMoneyInVisual = 5;
    Platform::Ref<PlayerMoneyController> _owner;
    int _unspawned = 0;
    int _moneyInVisual = 0;
    bool _spawning = false;
};

}  // namespace Game::Metagame::Instruction
