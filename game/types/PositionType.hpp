#pragma once

#include "platform/scene/Fields.hpp"

#include <cstdint>

namespace Morlun::Types {

// How a RandomPositionGetter makes its stand points.
enum class PositionType : int32_t { FromArea = 0, FromRadius = 1, FromPositions = 2 };
inline const auto& EnumNames(PositionType) {
    static const Platform::EnumName<PositionType> names[] = {{"FromArea", PositionType::FromArea},
                                                             {"FromRadius", PositionType::FromRadius},
                                                             {"FromPositions", PositionType::FromPositions}};
    return names;
}

// How a RandomPositionGetter chooses the point to face at a stand point.
enum class LookType : int32_t { ToPoint = 0, ToDirection = 1, ToSelf = 2 };
inline const auto& EnumNames(LookType) {
    static const Platform::EnumName<LookType> names[] = {
        {"ToPoint", LookType::ToPoint}, {"ToDirection", LookType::ToDirection}, {"ToSelf", LookType::ToSelf}};
    return names;
}

}  // namespace Morlun::Types
