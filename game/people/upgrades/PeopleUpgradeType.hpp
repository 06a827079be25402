#pragma once

#include "platform/scene/Fields.hpp"

#include <cstdint>

// The worker upgrades. The numbers are part of the price list asset's vocabulary; None (8) sits
// between FishingCount and FishingSpeed because FishingSpeed was added last.
enum class PeopleUpgradeType : int32_t {
    SpeedMove = 0,
    SpeedGetWood = 1,
    SpeedGetRock = 2,
    SpeedCraft = 3,
    Inventory = 4,
    CountWood = 5,
    CountRock = 6,
    FishingCount = 7,
    None = 8,
    FishingSpeed = 9,
};

// The enumerator's name as written ("SpeedMove"); analytics and the data files use it.
const char* PeopleUpgradeTypeName(PeopleUpgradeType type);
// The type named so, or false for an unknown name.
bool ParsePeopleUpgradeType(const char* name, PeopleUpgradeType& type);

inline const auto& EnumNames(PeopleUpgradeType) {
    static const Platform::EnumName<PeopleUpgradeType> names[] = {{"SpeedMove", PeopleUpgradeType::SpeedMove},
                                                                  {"SpeedGetWood", PeopleUpgradeType::SpeedGetWood},
                                                                  {"SpeedGetRock", PeopleUpgradeType::SpeedGetRock},
                                                                  {"SpeedCraft", PeopleUpgradeType::SpeedCraft},
                                                                  {"Inventory", PeopleUpgradeType::Inventory},
                                                                  {"CountWood", PeopleUpgradeType::CountWood},
                                                                  {"CountRock", PeopleUpgradeType::CountRock},
                                                                  {"FishingCount", PeopleUpgradeType::FishingCount},
                                                                  {"None", PeopleUpgradeType::None},
                                                                  {"FishingSpeed", PeopleUpgradeType::FishingSpeed}};
    return names;
}
