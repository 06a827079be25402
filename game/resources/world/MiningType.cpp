/*
 * Converts a mining type to its name and back. Parsing tries each entry of kAll against
 * MiningTypeName, so both directions share one set of spellings.
 */
#include "game/resources/world/MiningType.hpp"

namespace {

// Parsing finds only what is listed here, so a new enumerator needs an entry too.
constexpr MiningType kAll[] = {MiningType::Chop, MiningType::Mining, MiningType::Fishing, MiningType::PickUp,
                               MiningType::None};

}  // namespace

const char* MiningTypeName(MiningType type) {
    switch (type) {
        case MiningType::Chop:
            return "Chop";
        case MiningType::Mining:
            return "Mining";
        case MiningType::Fishing:
            return "Fishing";
        case MiningType::PickUp:
            return "PickUp";
        case MiningType::None:
            return "None";
    }
    return "None";
}

bool ParseMiningType(const std::string& name, MiningType& type) {
    for (MiningType candidate : kAll)
        if (name == MiningTypeName(candidate)) {
            type = candidate;
            return true;
        }
    // On failure the caller's type keeps its old value.
    return false;
}
