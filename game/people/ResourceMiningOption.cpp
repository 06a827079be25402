/*
 * Turns the level of one count upgrade into a worker's yield. Init picks the upgrade from the
 * mining type, and both getters read their own table through the same clamped lookup, which stays
 * at level 0 until a manager has been given.
 */
#include "game/people/ResourceMiningOption.hpp"

#include "game/people/upgrades/PeoplesUpgradeManager.hpp"

#include <algorithm>

void ResourceMiningOption::Init(const PeoplesUpgradeManager* upgradeManager) {
    _upgradeManager = upgradeManager;
    switch (miningType) {
        case ::MiningType::Chop:
            _currentUpgradeType = PeopleUpgradeType::CountWood;
            break;
        case ::MiningType::Mining:
            _currentUpgradeType = PeopleUpgradeType::CountRock;
            break;
        case ::MiningType::Fishing:
            _currentUpgradeType = PeopleUpgradeType::FishingCount;
            break;
        case ::MiningType::PickUp:
        case ::MiningType::None:
            break;
    }
}

float ResourceMiningOption::AtLevel(const std::vector<float>& table) const {
    if (table.empty()) return 0.0f;
    int level = _upgradeManager ? _upgradeManager->GetUpgradeLevel(_currentUpgradeType) : 0;
    // Levels past the table keep its last entry: with 3 entries, level 5 reads index 2 and a
    // negative level reads index 0.
    size_t index = std::min(static_cast<size_t>(std::max(level, 0)), table.size() - 1);
    return table[index];
}

float ResourceMiningOption::GetResourcePerAction() const {
    return AtLevel(resourcePerAction);
}

float ResourceMiningOption::GetMaxGetCountCoeff() const {
    return AtLevel(maxGetCountCoeff);
}
