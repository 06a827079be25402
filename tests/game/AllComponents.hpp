#pragma once

#include "game/core/GameContent.hpp"
#include "game/core/RegisterGameComponents.hpp"
#include "platform/animation/AnimationComponents.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/input/TapHandler.hpp"
#include "platform/path/GridObstacle.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/ui/UiComponents.hpp"

// Every component type the game's scene files name, as the app registers them, and the content
// (sounds, meshes, pictures) they name, as the app installs it.
inline void RegisterAllComponents() {
    InstallGameContent();
    Platform::Render::RegisterComponents();
    Platform::Audio::RegisterComponents();
    Platform::Ui::RegisterComponents();
    Platform::Physics::RegisterComponents();
    Platform::Input::RegisterComponents();
    Platform::Path::RegisterComponents();
    Platform::Animation::RegisterComponents();
    RegisterGameComponents();
}
