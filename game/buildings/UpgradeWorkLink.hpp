#pragma once

class PeoplesUpgradeManager;

// What the worker upgrade manager sees of an upgrade building: the one call by which it hands
// itself over when it is created. UpgradeWork implements it; the manager sits in a lower layer
// and knows nothing else of buildings.
class UpgradeWorkLink {
public:
    virtual void InitUpgradeManager(PeoplesUpgradeManager* upgradeManager) = 0;

protected:
    UpgradeWorkLink() = default;
    UpgradeWorkLink(const UpgradeWorkLink&) = default;
    ~UpgradeWorkLink() = default;
};
