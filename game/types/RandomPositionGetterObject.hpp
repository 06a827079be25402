#pragma once

#include "game/types/RandomPositionGetter.hpp"
#include "platform/scene/Component.hpp"

namespace Morlun::Types {

// A stand-point generator as a component of its own, for objects whose main component does not
// hold one. Scene settings: "randomPositionGetter" with the getter's fields.
class RandomPositionGetterObject final : public Platform::ComponentBase<RandomPositionGetterObject> {
public:
    RandomPositionGetter randomPositionGetter;

    template <typename V>
    void Fields(V& v) {
        v("randomPositionGetter", randomPositionGetter);
    }

    void Init() { randomPositionGetter.Init(); }
    MoveTargetPoint GetRandomPosition() { return randomPositionGetter.GetRandomPosition(); }
    void ClearPositionsHandled() { randomPositionGetter.ClearPositionsHandled(); }
};

}  // namespace Morlun::Types
