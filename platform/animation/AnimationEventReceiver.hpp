#pragma once

#include <string>

namespace Platform {

// A component that clips can call by function name. The animator of a model passes each event
// of its clips to the receivers on its own object; a receiver answers whether it has a function
// of that name (and then has run it).
class AnimationEventReceiver {
public:
    virtual bool ReceiveAnimationEvent(const std::string& function) = 0;

protected:
    ~AnimationEventReceiver() = default;
};

}  // namespace Platform
