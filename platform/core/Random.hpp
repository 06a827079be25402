#pragma once

#include <cstdint>

namespace Platform {

// The one seedable generator of the game. Its own arithmetic (not the standard library's
// distributions) so a seed gives the same numbers in the native and the browser build.
// Integer ranges exclude the maximum; float ranges include both ends.
class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    static float Value();
    static uint32_t NextUInt();

    // The generator itself, for code that wants a private stream (the synthesiser's noise).
    class Generator {
    public:
        explicit Generator(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
        void Seed(uint64_t seed);
        uint32_t Next();
        int Range(int minInclusive, int maxExclusive);
        float Range(float minInclusive, float maxInclusive);
        float Value();

    private:
        uint64_t _state = 0;
        uint64_t _increment = 0;
    };

    static Generator& Shared();
};

}  // namespace Platform
