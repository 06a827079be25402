/*
 * Holds a resource requirement and, when built from a live requirement module, copies its type and
 * open count once and passes later bookings on to it.
 */
#include "game/buildings/RequiredResourceCount.hpp"

#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "platform/core/Log.hpp"

RequiredResourceCount::RequiredResourceCount(::ResourceType resourceType, int count)
    : _requirement(resourceType, count) {}

RequiredResourceCount::RequiredResourceCount(
    const std::shared_ptr<BuildRequiredResourceCountModule>& resourceCountModule)
    : _module(resourceCountModule) {
    if (resourceCountModule)
        _requirement.SetValues(resourceCountModule->GetResourceType(), resourceCountModule->CountRequirableResources());
}

int RequiredResourceCount::BookPositionsCount(int bookedPositionsCount) {
    std::shared_ptr<BuildRequiredResourceCountModule> module = _module.lock();
    if (!module) {
        Platform::Log::Error("Попытка забронировать место при неуказанном модуле счетчика ресурсов!");
        return 0;
    }
    // The module answers with the part it refused, so the difference is what was booked: 5 asked
    // and 2 refused gives 3.
    return bookedPositionsCount - module->BookPositionsCount(bookedPositionsCount);
}
