/*
 * Draws a new value from the platform's random source on each call.
 */
#include "game/types/Interval.hpp"

#include "platform/core/Random.hpp"

namespace Morlun::Types {

float Interval::RandomValue() const {
    return Platform::Random::Range(minValue, maxValue);
}

}  // namespace Morlun::Types
