#pragma once

#include "platform/scene/Fields.hpp"

#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

// The kinds of resource units. Eat is food; None stands for any type in searches. The numbers are
// stored in the world save file.
enum class ResourceType : int32_t { Wood = 0, Rock = 1, Ore = 2, Metal = 3, Eat = 4, None = 5 };

// The name of each type as data files, scene files and log lines spell it: the one table that
// every reader and writer of a type name goes through. None comes last: it is for searches only.
inline constexpr Platform::EnumName<ResourceType> kResourceTypeNames[] = {
    {"Wood", ResourceType::Wood},   {"Rock", ResourceType::Rock}, {"Ore", ResourceType::Ore},
    {"Metal", ResourceType::Metal}, {"Eat", ResourceType::Eat},   {"None", ResourceType::None},
};

// The names scene fields accept for a unit's or a storage's type: the table without None, which
// is no unit's type.
inline std::span<const Platform::EnumName<ResourceType>> EnumNames(ResourceType) {
    return std::span(kResourceTypeNames).first(std::size(kResourceTypeNames) - 1);
}

// "Wood", "Eat", ...; "None" for a value outside the enumeration.
const char* ResourceTypeName(ResourceType type);
// The type of that name, or none for a name not in the table. "None" reads as ResourceType::None,
// which is no unit's type: a reader of a unit's type refuses it itself.
std::optional<ResourceType> ParseResourceType(std::string_view name);
