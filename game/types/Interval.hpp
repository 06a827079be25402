#pragma once

namespace Platform {
class SceneNode;
}

namespace Morlun::Types {

// A random value between two configured bounds, both included (recovery delays of sources).
class Interval {
public:
    float minValue = 0.25f;
    float maxValue = 0.75f;

    Interval() = default;
    Interval(float low, float high) : minValue(low), maxValue(high) {}

    // Reads "minValue" and "maxValue", keeping the defaults for what is not given.
    void Load(const Platform::SceneNode& node);

    float RandomValue() const;
};

}  // namespace Morlun::Types
