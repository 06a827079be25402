#pragma once

#include "game/types/ResourceCapacity.hpp"

#include <memory>

class BuildRequiredResourceCountModule;

// A requirement (a resource type and a count) as level descriptions hold it. Linked to a
// building's requirement module it lets a worker book through it; the count is taken at linking
// and does not follow later bookings.
class RequiredResourceCount {
public:
    RequiredResourceCount() = default;
    RequiredResourceCount(::ResourceType resourceType, int count);
    explicit RequiredResourceCount(const std::shared_ptr<BuildRequiredResourceCountModule>& resourceCountModule);

    ::ResourceType ResourceType() const { return _requirement.ResourceType(); }
    int Count() const { return _requirement.Count(); }
    const ResourceCapacity& Requirement() const { return _requirement; }
    bool IsLinked() const { return !_module.expired(); }

    // Books in on the linked module and returns how many places were booked; unlinked (or the
    // module gone) it logs an error and books nothing.
    int BookPositionsCount(int bookedPositionsCount);
    // The linked module, for giving back what was booked; empty when unlinked.
    std::weak_ptr<BuildRequiredResourceCountModule> Module() const { return _module; }

private:
    ResourceCapacity _requirement;
    std::weak_ptr<BuildRequiredResourceCountModule> _module;
};
