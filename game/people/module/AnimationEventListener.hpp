#pragma once

#include "platform/animation/AnimationEventReceiver.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {
class SceneNode;
}

namespace Game::People::Module {

// Relays a clip's "AnimationEvent" call to code that subscribes to OnInvokeEvent.
class AnimationEventListener final : public Platform::ComponentBase<AnimationEventListener>,
                                     public Platform::AnimationEventReceiver {
public:
    static constexpr const char* EventName = "AnimationEvent";

    Platform::Event<> OnInvokeEvent;

    const char* TypeName() const override { return "AnimationEventListener"; }
    void Load(const Platform::SceneNode& node) { (void)node; }

    void AnimationEvent() { OnInvokeEvent.Invoke(); }
    bool ReceiveAnimationEvent(const std::string& function) override;
};

}  // namespace Game::People::Module
