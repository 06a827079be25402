#pragma once

#include "platform/scene/Ref.hpp"
#include "platform/scene/Transform.hpp"

#include <glm/glm.hpp>

#include <optional>

namespace Morlun::Types {

// Pins one scene object to the world position it had in the first frame of pinning, whatever
// its parent does. Switching `fix` off forgets the position; switching it on again remembers
// the position of that later moment.
class TransformPositionHandler {
public:
    Platform::Ref<Platform::Transform> fixedObject;
    bool fix = false;
    std::optional<glm::vec3> wordPosition;

    template <typename V>
    void Fields(V& v) {
        v("fixedObject", fixedObject);
        v("fix", fix);
    }

    void Execute();
};

}  // namespace Morlun::Types
