#pragma once

#include "game/types/MoveTargetPoint.hpp"
#include "game/types/RandomPositionGetterObject.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

// The workers' rest area by the camp fire (not a building): idle workers with nothing to fill
// walk to one of its stand points. Scene settings: "randomPositionCreator" (a
// RandomPositionGetterObject; this object's own when not set).
class Camp final : public Platform::ComponentBase<Camp> {
public:
    Platform::Ref<Morlun::Types::RandomPositionGetterObject> randomPositionCreator;

    template <typename V>
    void Fields(V& v) {
        v("randomPositionCreator", randomPositionCreator);
    }
    void Awake() override;

    // A stand point by the fire; the camp's own position when it has no stand points.
    Morlun::Types::MoveTargetPoint GetRandomPosition();
};
