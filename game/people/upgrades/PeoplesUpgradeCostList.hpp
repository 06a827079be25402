#pragma once

#include "game/people/upgrades/PeopleUpgradeInfo.hpp"
#include "platform/data/Result.hpp"

#include <string>
#include <vector>

// The worker upgrade price list, an authored data asset (assets/data/PeoplesUpgradeCostList.json):
//   { "peopleUpgrades": [ { "upgradeName": "...", "upgradeType": "SpeedCraft", "upgradeSummary": "...",
//       "spriteIcon": "icon_hammer", "iconScale": 1, "costs": [10, 20, 40],
//       "unlimitedUpgrades": true, "overlevelCoeff": 1.5 } ] }
// The upgrades screen shows one entry per element, in array order. Loaded once; read-only.
class PeoplesUpgradeCostList {
public:
    std::vector<PeopleUpgradeInfo> peopleUpgrades;

    const std::vector<PeopleUpgradeInfo>& PeopleUpgrades() const { return peopleUpgrades; }

    // A bad asset is refused with a message that names the source and the JSON path.
    static Platform::Data::Result<PeoplesUpgradeCostList> FromJsonText(const std::string& text,
                                                                       const std::string& sourceName);
    static Platform::Data::Result<PeoplesUpgradeCostList> LoadFile(const std::string& path);
};
