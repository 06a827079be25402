#pragma once

namespace Game::People::Module {

// Makes the worker's modules known to scene files: "VisualModule", "SoundModule",
// "ToolController", "TouchModule", "AnimationEventListener" and "SkinRenderer".
void RegisterPeopleModuleComponents();

}  // namespace Game::People::Module
