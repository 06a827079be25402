#pragma once

#include "platform/audio/AudioComponents.hpp"
#include "platform/input/InputComponents.hpp"
#include "platform/path/PathComponents.hpp"
#include "platform/physics/PhysicsComponents.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/ui/UiComponents.hpp"

namespace Platform::Testing {

// Every platform library's components, as the program registers them at start-up, for tests
// that read the game's own scene files. (Header-only: a test that includes it links the
// libraries anyway.)
inline void RegisterPlatformComponents() {
    RegisterRenderComponents();
    RegisterAudioComponents();
    RegisterUiComponents();
    RegisterPhysicsComponents();
    RegisterInputComponents();
    RegisterPathComponents();
}

}  // namespace Platform::Testing
