#pragma once

#include <cstdint>

namespace Morlun::Types {

// How a RandomPositionGetter makes its stand points.
enum class PositionType : int32_t { FromArea = 0, FromRadius = 1, FromPositions = 2 };

// How a RandomPositionGetter chooses the point to face at a stand point.
enum class LookType : int32_t { ToPoint = 0, ToDirection = 1, ToSelf = 2 };

}  // namespace Morlun::Types
