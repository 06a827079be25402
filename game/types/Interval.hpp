#pragma once

namespace Morlun::Types {

// A random value between two configured bounds, both included (recovery delays of sources).
class Interval {
public:
    float minValue = 0.25f;
    float maxValue = 0.75f;

    Interval() = default;
    Interval(float minValue_, float maxValue_) : minValue(minValue_), maxValue(maxValue_) {}

    template <typename V>
    void Fields(V& v) {
        v("minValue", minValue);
        v("maxValue", maxValue);
    }

    float RandomValue() const;
};

}  // namespace Morlun::Types
