/*
 * Turns worker upgrade types into their text names and back. Parsing keeps no spellings of its
 * own: it walks the list of types and compares the input with the name the switch returns for
 * each, so the two directions always agree.
 */
#include "game/people/upgrades/PeopleUpgradeType.hpp"

#include <cstring>

namespace {

// A type has to be listed here to be parsed; with only a case in the switch it would have a name
// that is refused on reading.
constexpr PeopleUpgradeType kTypes[] = {
    PeopleUpgradeType::SpeedMove,    PeopleUpgradeType::SpeedGetWood, PeopleUpgradeType::SpeedGetRock,
    PeopleUpgradeType::SpeedCraft,   PeopleUpgradeType::Inventory,    PeopleUpgradeType::CountWood,
    PeopleUpgradeType::CountRock,    PeopleUpgradeType::FishingCount, PeopleUpgradeType::None,
    PeopleUpgradeType::FishingSpeed,
};

}  // namespace

const char* PeopleUpgradeTypeName(PeopleUpgradeType type) {
    switch (type) {
        case PeopleUpgradeType::SpeedMove:
            return "SpeedMove";
        case PeopleUpgradeType::SpeedGetWood:
            return "SpeedGetWood";
        case PeopleUpgradeType::SpeedGetRock:
            return "SpeedGetRock";
        case PeopleUpgradeType::SpeedCraft:
            return "SpeedCraft";
        case PeopleUpgradeType::Inventory:
            return "Inventory";
        case PeopleUpgradeType::CountWood:
            return "CountWood";
        case PeopleUpgradeType::CountRock:
            return "CountRock";
        case PeopleUpgradeType::FishingCount:
            return "FishingCount";
        case PeopleUpgradeType::None:
            return "None";
        case PeopleUpgradeType::FishingSpeed:
            return "FishingSpeed";
    }
    return "?";
}

// The match is exact, so "speedMove" is refused. On failure the output parameter keeps the value
// the caller gave it.
bool ParsePeopleUpgradeType(const char* name, PeopleUpgradeType& type) {
    for (PeopleUpgradeType candidate : kTypes) {
        if (std::strcmp(name, PeopleUpgradeTypeName(candidate)) == 0) {
            type = candidate;
            return true;
        }
    }
    return false;
}
