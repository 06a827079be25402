#pragma once

namespace Morlun::Types {

// A random value between two configured bounds, both included (recovery delays of sources).
class Interval {
public:
    float minValue = 0.25f;
    float maxValue = 0.75f;

    Interval() = default;
    Interval(float low, float high) : minValue(low), maxValue(high) {}

    template <typename V>
    void Fields(V& v) {
        v("minValue", minValue);
        v("maxValue", maxValue);
    }

    float RandomValue() const;
};

}  // namespace Morlun::Types
