#pragma once

#include "platform/scene/Fields.hpp"

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The kinds of resource units. Eat is food; None stands for any type in searches. The numbers are
// stored in the world save file.
enum class ResourceType : int32_t { Wood = 0, Rock = 1, Ore = 2, Metal = 3, Eat = 4, None = 5 };

// What the game knows of one resource type, beside its rules.
struct ResourceTypeInfo {
    ResourceType type;
    // As data files, scene files, save files and log lines spell it.
    const char* name;
    // As the player reads it in running text ("+12 food").
    const char* word;
    // Units of it are kept in storages, so the stored-resource counts (the time-away summary, the
    // simulator's samples) include it.
    bool stored;
};

// The one table of resource types: every list of types (the save files' enumeration, the names
// scene fields accept, the time-away summary, the simulator's counts) is derived from it. In
// order of the stored numbers, each once; a new type takes the next number (after None's).
inline constexpr ResourceTypeInfo kResourceTypes[] = {
    {ResourceType::Wood, "Wood", "wood", true}, {ResourceType::Rock, "Rock", "rock", true},
    {ResourceType::Ore, "Ore", "ore", true},    {ResourceType::Metal, "Metal", "metal", false},
    {ResourceType::Eat, "Eat", "food", true},   {ResourceType::None, "None", "", false},
};

// The names scene fields accept for a unit's or a storage's type: the table without None, which
// is no unit's type.
inline constexpr auto kUnitTypeNames = [] {
    std::array<Platform::EnumName<ResourceType>, std::size(kResourceTypes) - 1> names{};
    size_t next = 0;
    for (const ResourceTypeInfo& entry : kResourceTypes)
        if (entry.type != ResourceType::None) names[next++] = {entry.name, entry.type};
    return names;
}();
inline std::span<const Platform::EnumName<ResourceType>> EnumNames(ResourceType) {
    return kUnitTypeNames;
}

// The entries of `table` whose units storages keep, in table order.
std::vector<ResourceTypeInfo> StoredResourceTypes(std::span<const ResourceTypeInfo> table = kResourceTypes);

// "Wood", "Eat", ...; "None" for a value outside the enumeration.
const char* ResourceTypeName(ResourceType type);
// The type of that name, or none for a name not in the table. "None" reads as ResourceType::None,
// which is no unit's type: a reader of a unit's type refuses it itself.
std::optional<ResourceType> ParseResourceType(std::string_view name);
