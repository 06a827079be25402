#include "game/people/ResourceMiningOption.hpp"

#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "platform/scene/SceneFile.hpp"

#include <algorithm>

void ResourceMiningOption::Load(const Platform::SceneNode& node) {
    std::string type = node.GetString("miningType");
    if (!ParseMiningType(type, miningType)) node.Fail("miningType \"" + type + "\" is not a mining type");
    resourcePerAction = node.GetFloats("resourcePerAction");
    maxGetCountCoeff = node.GetFloats("maxGetCountCoeff");
    if (resourcePerAction.empty()) node.Fail("resourcePerAction needs at least one entry");
    if (maxGetCountCoeff.empty()) node.Fail("maxGetCountCoeff needs at least one entry");
}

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
    size_t index = std::min(static_cast<size_t>(std::max(level, 0)), table.size() - 1);
    return table[index];
}

float ResourceMiningOption::GetResourcePerAction() const {
    return AtLevel(resourcePerAction);
}

float ResourceMiningOption::GetMaxGetCountCoeff() const {
    return AtLevel(maxGetCountCoeff);
}
