/*
 * Scans the resource table linearly to pick out the stored types and to convert between a type and
 * its name.
 */
#include "game/types/ResourceType.hpp"

std::vector<ResourceTypeInfo> StoredResourceTypes(std::span<const ResourceTypeInfo> table) {
    std::vector<ResourceTypeInfo> stored;
    for (const ResourceTypeInfo& entry : table)
        if (entry.stored) stored.push_back(entry);
    return stored;
}

const char* ResourceTypeName(ResourceType type) {
    for (const auto& entry : kResourceTypes)
        if (entry.type == type) return entry.name;
    return "None";
}

std::optional<ResourceType> ParseResourceType(std::string_view name) {
    // Exact, case-sensitive match on the data spelling, not the player's word: "Eat" gives Eat,
    // while "food" or "eat" gives no type.
    for (const auto& entry : kResourceTypes)
        if (name == entry.name) return entry.type;
    return std::nullopt;
}
