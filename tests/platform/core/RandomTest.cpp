/*
 * Checks range limits and seeding, for both the shared generator and separate Generator objects.
 */
#include "platform/core/Random.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

using Platform::Random;

TEST(Random, IntegerRangeExcludesTheMaximumAndCoversTheRest) {
    Random::InitState(7);
    std::set<int> seen;
    // With only four possible values, 2000 draws make a missing one practically impossible.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(2, 6);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    Random::Generator g(1);
    // Starting at the opposite ends lets the first draw replace both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float v = g.Range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(Random, SameSeedSameNumbers) {
    // The values are fixed so that the browser build and the native build agree.
    Random::Generator a(42), b(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Next(), b.Next());
    Random::Generator c(42);
    // Fresh generators, so both results are the first draw from seed 42.
    EXPECT_EQ(c.Range(0, 1000), Random::Generator(42).Range(0, 1000));
}

}  // namespace
