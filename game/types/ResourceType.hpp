#pragma once

#include <cstdint>

// The kinds of resource units. Eat is food; None stands for any type in searches. The numbers are
// stored in the world save file.
enum class ResourceType : int32_t { Wood = 0, Rock = 1, Ore = 2, Metal = 3, Eat = 4, None = 5 };
