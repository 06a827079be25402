#pragma once

#include "game/types/TransformPositionHandler.hpp"
#include "platform/scene/Component.hpp"

#include <vector>

namespace Morlun::Types {

// Keeps each of its pinned objects at its remembered world position, every frame, in order.
// Scene settings: "fixedObjects", an array of { "fixedObject": ref, "fix": bool }.
class FixOnWordPosition final : public Platform::ComponentBase<FixOnWordPosition> {
public:
    std::vector<TransformPositionHandler> fixedObjects;

    template <typename V>
    void Fields(V& v) {
        v("fixedObjects", fixedObjects);
    }

    void Update() override;
};

}  // namespace Morlun::Types
