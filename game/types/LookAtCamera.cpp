/*
 * Turns the object parallel to the main camera's view using only the camera's orientation, so
 * where the camera stands has no effect.
 */
#include "game/types/LookAtCamera.hpp"

#include "platform/render/Camera.hpp"
#include "platform/scene/GameObject.hpp"

namespace Morlun::Types {

void LookAtCamera::LateUpdate() {
    Platform::Camera* camera = Platform::Camera::Main();
    if (!camera || !GetGameObject().ActiveInHierarchy()) return;
    const Platform::Transform& view = camera->GetTransform();
    Platform::Transform& self = GetTransform();
    self.LookAt(self.Position() - view.Forward(), view.Up());
}

}  // namespace Morlun::Types
