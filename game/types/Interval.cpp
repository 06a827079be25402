#include "game/types/Interval.hpp"

#include "platform/core/Random.hpp"
#include "platform/scene/SceneFile.hpp"

namespace Morlun::Types {

void Interval::Load(const Platform::SceneNode& node) {
    minValue = node.GetFloat("minValue", minValue);
    maxValue = node.GetFloat("maxValue", maxValue);
}

float Interval::RandomValue() const {
    return Platform::Random::Range(minValue, maxValue);
}

}  // namespace Morlun::Types
