/*
 * Translates between resource types and their names by scanning kResourceTypeNames, so an entry
 * added there works in both directions.
 */
#include "game/types/ResourceType.hpp"

const char* ResourceTypeName(ResourceType type) {
    for (const auto& entry : kResourceTypeNames)
        if (entry.value == type) return entry.name;
    return "None";
}

std::optional<ResourceType> ParseResourceType(std::string_view name) {
    for (const auto& entry : kResourceTypeNames)
        if (name == entry.name) return entry.value;
    return std::nullopt;
}
