#include "game/people/module/RegisterPeopleModuleComponents.hpp"

#include "game/people/module/AnimationEventListener.hpp"
#include "game/people/module/SkinRenderer.hpp"
#include "game/people/module/SoundModule.hpp"
#include "game/people/module/ToolController.hpp"
#include "game/people/module/TouchModule.hpp"
#include "game/people/module/VisualModule.hpp"
#include "platform/animation/AnimationComponents.hpp"
#include "platform/scene/SceneFile.hpp"

namespace Game::People::Module {

void RegisterPeopleModuleComponents() {
    Platform::RegisterAnimationComponents();
    Platform::ComponentRegistry::Register<VisualModule>("VisualModule");
    Platform::ComponentRegistry::Register<SoundModule>("SoundModule");
    Platform::ComponentRegistry::Register<ToolController>("ToolController");
    Platform::ComponentRegistry::Register<TouchModule>("TouchModule");
    Platform::ComponentRegistry::Register<AnimationEventListener>("AnimationEventListener");
    Platform::ComponentRegistry::Register<SkinRenderer>("SkinRenderer");
}

}  // namespace Game::People::Module
