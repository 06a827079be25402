#pragma once

#include "game/types/ResourceType.hpp"

#include <cstdint>

// A resource type with a count: the contents of a pile, a reward, an entry of the world record.
class ResourceCapacity {
public:
    ResourceCapacity() = default;
    ResourceCapacity(::ResourceType type, int32_t amount) : resourceType(type), count(amount) {}

    ::ResourceType ResourceType() const { return resourceType; }
    int32_t Count() const { return count; }
    void SetValues(::ResourceType type, int32_t amount) {
        resourceType = type;
        count = amount;
    }

    bool operator==(const ResourceCapacity& other) const {
        return resourceType == other.resourceType && count == other.count;
    }

private:
    // Serialized fields (the world record stores them): camelCase without the underscore.
    ::ResourceType resourceType = ::ResourceType::Wood;  // NOLINT(readability-identifier-naming)
    int32_t count = 0;                                   // NOLINT(readability-identifier-naming)
};
