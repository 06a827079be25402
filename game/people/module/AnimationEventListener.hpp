#pragma once

#include "platform/animation/AnimationEventReceiver.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"

namespace Game::People::Module {

// Relays a clip's "AnimationEvent" call to code that subscribes to OnInvokeEvent.
class AnimationEventListener final : public Platform::ComponentBase<AnimationEventListener>,
                                     public Platform::AnimationEventReceiver {
public:
    // Has to equal the function name set in the clip, including case.
    static constexpr const char* EventName = "AnimationEvent";

    Platform::Event<> OnInvokeEvent;

    void AnimationEvent() { OnInvokeEvent.Invoke(); }
    bool ReceiveAnimationEvent(const std::string& function) override;
};

}  // namespace Game::People::Module
