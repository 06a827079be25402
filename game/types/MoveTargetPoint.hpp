#pragma once

#include <glm/glm.hpp>

namespace Morlun::Types {

// Where to walk and what to face on arrival. Immutable once made.
class MoveTargetPoint {
public:
    MoveTargetPoint(const glm::vec3& movePosition, const glm::vec3& lookTarget)
        : _movePosition(movePosition), _lookTarget(lookTarget) {}

    const glm::vec3& MovePosition() const { return _movePosition; }
    const glm::vec3& LookTarget() const { return _lookTarget; }

private:
    glm::vec3 _movePosition;
    glm::vec3 _lookTarget;
};

}  // namespace Morlun::Types
