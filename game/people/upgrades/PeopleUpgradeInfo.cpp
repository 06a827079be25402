#include "game/people/upgrades/PeopleUpgradeInfo.hpp"

#include <cstdint>
#include <limits>

int PeopleUpgradeInfo::GetCost(int level) const {
    const int n = static_cast<int>(costs.size());
    if (level < 0) return -1;
    if (level < n) return costs[static_cast<size_t>(level)];
    // An empty table has no last price to grow from.
    if (!unlimitedUpgrades || n == 0) return -1;
    // The integer product first, then the factor in single precision, then the fraction cut off:
    // 40 × 1 × 1.5 = 60. The product is taken in 64 bits and the result capped, so a very high
    // level reads as the dearest price instead of wrapping round to a negative ("finished") one.
    const int64_t product = static_cast<int64_t>(costs.back()) * (static_cast<int64_t>(level) - n + 1);
    const float price = static_cast<float>(product) * overlevelCoeff;
    if (!(price < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return static_cast<int>(price);
}
