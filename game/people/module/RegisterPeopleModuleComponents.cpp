/*
 * Enters the platform's animation components and six worker components in the component registry,
 * each under the name a scene file gives, so this has to run before a scene that uses them is
 * read.
 */
#include "game/people/module/RegisterPeopleModuleComponents.hpp"

#include "game/audio/AudioLink.hpp"
#include "game/people/module/AnimationEventListener.hpp"
#include "game/people/module/SkinRenderer.hpp"
#include "game/people/module/SoundModule.hpp"
#include "game/people/module/ToolController.hpp"
#include "game/people/module/TouchModule.hpp"
#include "game/people/module/VisualModule.hpp"
#include "platform/animation/AnimationComponents.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/SceneFile.hpp"

namespace Game::People::Module {

// The field lists are read here, where every type they refer to is complete.
void RegisterPeopleModuleComponents() {
    Platform::RegisterAnimationComponents();
    // A scene file finds the type by this string. VisualModule, SoundModule, ToolController,
    // TouchModule and SkinRenderer return the same text from TypeName, so a rename has to change
    // both places and the scenes.
    Platform::ComponentRegistry::Register<VisualModule>("VisualModule");
    Platform::ComponentRegistry::Register<SoundModule>("SoundModule");
    Platform::ComponentRegistry::Register<ToolController>("ToolController");
    Platform::ComponentRegistry::Register<TouchModule>("TouchModule");
    Platform::ComponentRegistry::Register<AnimationEventListener>("AnimationEventListener");
    Platform::ComponentRegistry::Register<SkinRenderer>("SkinRenderer");
}

}  // namespace Game::People::Module
