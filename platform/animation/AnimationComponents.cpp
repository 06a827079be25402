#include "platform/animation/AnimationComponents.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/scene/SceneFile.hpp"

namespace Platform {

void RegisterAnimationComponents() {
    ComponentRegistry::Register<Animator>("Animator");
}

}  // namespace Platform
