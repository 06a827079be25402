/*
 * Stateless helpers: absolute-tolerance float comparisons, a random point in a box, and integers
 * grouped in threes for display.
 */
#include "game/types/Extansions.hpp"

#include <cmath>

namespace Morlun::Types {

// The bound is inclusive; NaN never passes.
bool Extansions::IsEqZero(float value, float eps) {
    return std::fabs(value) <= eps;
}

bool Extansions::IsEqFloat(float a, float b, float eps) {
    return std::fabs(a - b) <= eps;
}

glm::vec3 Extansions::GetRandomPositionInside(const glm::vec3& center, const glm::vec3& size) {
    // Three draws in axis order, so a seed gives the same point everywhere.
    float x = Platform::Random::Range(center.x - size.x / 2, center.x + size.x / 2);
    float y = Platform::Random::Range(center.y - size.y / 2, center.y + size.y / 2);
    float z = Platform::Random::Range(center.z - size.z / 2, center.z + size.z / 2);
    return glm::vec3(x, y, z);
}

std::string Extansions::ToFormatString(int value) {
    std::string text = std::to_string(value);
    // Working from the end keeps earlier indices valid: 1234567 becomes "1 234 567 ", always with
    // a trailing space. The signed index can pass below zero and stop.
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(text.size()); i > 0; i -= 3)
        text.insert(static_cast<size_t>(i), 1, ' ');
    return text;
}

std::string Extansions::ToFormatFraction(int current, int maximum) {
    std::string low = ToFormatString(current);
    std::string high = ToFormatString(maximum);
    // Drops each trailing space, giving "1 500/20 000".
    low.pop_back();
    high.pop_back();
    return low + "/" + high;
}

}  // namespace Morlun::Types
