#pragma once

#include "platform/scene/Fields.hpp"

#include <cstdint>
#include <string>

// How a worker works a renewable source: it picks the worker's tool, animation and sound.
enum class MiningType : int32_t { Chop = 0, Mining = 1, Fishing = 2, PickUp = 3, None = 4 };

constexpr Platform::EnumName<MiningType> kMiningTypeNames[] = {{"Chop", MiningType::Chop},
                                                               {"Mining", MiningType::Mining},
                                                               {"Fishing", MiningType::Fishing},
                                                               {"PickUp", MiningType::PickUp},
                                                               {"None", MiningType::None}};
// Scene fields of this type take these names.
constexpr const auto& EnumNames(MiningType) {
    return kMiningTypeNames;
}

// The enumerator's name as written ("Chop"); scene files use it.
const char* MiningTypeName(MiningType type);
// The type named so, or false for an unknown name.
bool ParseMiningType(const std::string& name, MiningType& type);
