#pragma once

#include "game/types/ResourceType.hpp"

#include <cstdint>

// A resource type with a count: the contents of a pile, a reward, an entry of the world record.
class ResourceCapacity {
public:
    ResourceCapacity() = default;
    ResourceCapacity(::ResourceType resourceType_, int32_t count_) : resourceType(resourceType_), count(count_) {}

    ::ResourceType ResourceType() const { return resourceType; }
    int32_t Count() const { return count; }
    void SetValues(::ResourceType resourceType_, int32_t count_) {
        resourceType = resourceType_;
        count = count_;
    }

    bool operator==(const ResourceCapacity& other) const {
        return resourceType == other.resourceType && count == other.count;
    }

private:
    ::ResourceType resourceType = ::ResourceType::Wood;
    int32_t count = 0;
};
