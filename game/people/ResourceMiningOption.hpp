#pragma once

#include "game/people/upgrades/PeopleUpgradeType.hpp"
#include "game/resources/world/MiningType.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"

#include <vector>

class PeoplesUpgradeManager;

// How much one kind of work yields: the resource earned per work action and the share of a
// source's stock one take may claim, both by the level of the matching count upgrade. One per
// mining type on each worker.
class ResourceMiningOption {
public:
    ::MiningType miningType = ::MiningType::None;
    std::vector<float> resourcePerAction;
    std::vector<float> maxGetCountCoeff;

    // Both tables need at least one entry.
    template <typename V>
    void Fields(V& v) {
        v("miningType", miningType, Platform::Required());
        v("resourcePerAction", resourcePerAction, Platform::Required());
        v("maxGetCountCoeff", maxGetCountCoeff, Platform::Required());
        v.Check(!resourcePerAction.empty(), "resourcePerAction needs at least one entry");
        v.Check(!maxGetCountCoeff.empty(), "maxGetCountCoeff needs at least one entry");
    }

    ::MiningType MiningType() const { return miningType; }
    void Init(const PeoplesUpgradeManager* upgradeManager);
    // Read afresh on every call, so an upgrade bought during work counts from the next action.
    float GetResourcePerAction() const;
    float GetMaxGetCountCoeff() const;
    PeopleUpgradeType CurrentUpgradeType() const { return _currentUpgradeType; }

private:
    float AtLevel(const std::vector<float>& table) const;

    Platform::Ref<const PeoplesUpgradeManager> _upgradeManager;
    // Picking up has no count upgrade of its own and keeps the first member.
    PeopleUpgradeType _currentUpgradeType = PeopleUpgradeType::SpeedMove;
};
