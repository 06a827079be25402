#pragma once

#include "game/people/upgrades/PeopleUpgradeType.hpp"

#include <functional>
#include <utility>

// Reads and writes one upgrade's level in the workers' save record. Created by the upgrade
// manager, one per upgrade type, bound to the record object the file handler held at that time.
class UpgradeLevelParamsHandler {
public:
    UpgradeLevelParamsHandler(PeopleUpgradeType upgradeType, std::function<int()> getter,
                              std::function<void(int)> setter)
        : _upgradeType(upgradeType), _getter(std::move(getter)), _setter(std::move(setter)) {}

    PeopleUpgradeType UpgradeType() const { return _upgradeType; }
    int LevelValue() const { return _getter(); }
    void SetLevelValue(int level) const { _setter(level); }

private:
    PeopleUpgradeType _upgradeType;
    std::function<int()> _getter;
    std::function<void(int)> _setter;
};
