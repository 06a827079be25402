#pragma once

#include "platform/scene/Fields.hpp"

#include <cstdint>

// The kinds of resource units. Eat is food; None stands for any type in searches. The numbers are
// stored in the world save file.
enum class ResourceType : int32_t { Wood = 0, Rock = 1, Ore = 2, Metal = 3, Eat = 4, None = 5 };

// The names scene files give a unit's or a storage's type; None is for searches only.
inline const auto& EnumNames(ResourceType) {
    static const Platform::EnumName<ResourceType> names[] = {{"Wood", ResourceType::Wood},
                                                             {"Rock", ResourceType::Rock},
                                                             {"Ore", ResourceType::Ore},
                                                             {"Metal", ResourceType::Metal},
                                                             {"Eat", ResourceType::Eat}};
    return names;
}
