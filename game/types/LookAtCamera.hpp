#pragma once

#include "platform/scene/Component.hpp"

namespace Morlun::Types {

// A billboard: after every object has moved in a frame, turns this object so that its forward
// axis points against the main camera's viewing direction, with the camera's up as up. Does
// nothing while there is no main camera or the object is inactive.
class LookAtCamera final : public Platform::ComponentBase<LookAtCamera> {
public:
    void LateUpdate() override;
};

}  // namespace Morlun::Types
