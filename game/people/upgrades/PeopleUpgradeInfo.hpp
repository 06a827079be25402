#pragma once

#include "game/people/upgrades/PeopleUpgradeType.hpp"

#include <string>
#include <vector>

// One entry of the worker upgrade price list: what the upgrades screen shows for one upgrade
// type and what each next level costs in food. Configuration data, read-only once loaded.
class PeopleUpgradeInfo {
public:
    std::string upgradeName;
    PeopleUpgradeType upgradeType = PeopleUpgradeType::None;
    std::string upgradeSummary;
    // The sprite's name in the interface atlas.
    std::string spriteIcon;
    float iconScale = 1.0f;
    // costs[i] is the price of going from level i to level i + 1.
    std::vector<int> costs;
    bool unlimitedUpgrades = true;
    float overlevelCoeff = 1.5f;

    const std::string& UpgradeName() const { return upgradeName; }
    PeopleUpgradeType UpgradeType() const { return upgradeType; }
    const std::string& UpgradeSummary() const { return upgradeSummary; }
    const std::string& SpriteIcon() const { return spriteIcon; }
    float IconScale() const { return iconScale; }

    // The food price of the step from level to level + 1, or -1 when that step cannot be bought
    // (a negative level, or past the table without unlimited upgrades).
    int GetCost(int level) const;
};
