#pragma once

#include "game/types/ResourceType.hpp"

// The enumerator's own name, as log lines print a resource type ("Wood", "Eat", ...).
inline const char* ResourceTypeName(ResourceType type) {
    switch (type) {
        case ResourceType::Wood:
            return "Wood";
        case ResourceType::Rock:
            return "Rock";
        case ResourceType::Ore:
            return "Ore";
        case ResourceType::Metal:
            return "Metal";
        case ResourceType::Eat:
            return "Eat";
        case ResourceType::None:
            return "None";
    }
    return "None";
}
