#include "platform/core/Random.hpp"

namespace Platform {

// PCG32 (XSH-RR): small, fast and the same on every compiler.
void Random::Generator::Seed(uint64_t seed) {
    _state = 0;
    _increment = (seed << 1u) | 1u;
    Next();
    _state += seed;
    Next();
}

uint32_t Random::Generator::Next() {
    uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _increment;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Generator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw unbiased for spans that do not divide 2^32.
    uint32_t limit = (0u - span) % span;
    uint32_t value = Next();
    while (value < limit) value = Next();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + value % span);
}

float Random::Generator::Value() {
    // 24 bits of mantissa over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(Next() >> 8u) / 16777215.0f;
}

float Random::Generator::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Random::Generator& Random::Shared() {
    static Generator generator;
    return generator;
}

void Random::InitState(uint64_t seed) {
    Shared().Seed(seed);
}
int Random::Range(int minInclusive, int maxExclusive) {
    return Shared().Range(minInclusive, maxExclusive);
}
float Random::Range(float minInclusive, float maxInclusive) {
    return Shared().Range(minInclusive, maxInclusive);
}
float Random::Value() {
    return Shared().Value();
}
uint32_t Random::NextUInt() {
    return Shared().Next();
}

}  // namespace Platform
