/*
 * Matches animation events by exact name; any other name returns false and raises nothing.
 */
#include "game/people/module/AnimationEventListener.hpp"

namespace Game::People::Module {

bool AnimationEventListener::ReceiveAnimationEvent(const std::string& function) {
    if (function != EventName) return false;
    AnimationEvent();
    return true;
}

}  // namespace Game::People::Module
