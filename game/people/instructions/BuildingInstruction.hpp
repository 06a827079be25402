#pragma once

#include "game/people/BehaviourInstruction.hpp"
#include "game/people/ResourceGetters.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>

class BaseBuilding;
class GroundBlock;
class FillInventoryByResourceInstruction;

// Clear a building site of its ground blocks, bring what the construction still needs (booking
// each load in the building before gathering it, so several workers share the work), then work
// at the building until the level is complete. A cancel is seen before each load and after the
// supplying; a load being gathered is still brought.
class BuildingInstruction final : public BehaviourInstruction {
public:
    // The storage getter finds a storage with units of the asked type that are not booked.
    using TypedStorageGetter = std::function<ResourceStorage*(const Platform::Transform&, ResourceType)>;

    BuildingInstruction(::WorkState workState, Platform::Ref<BaseBuilding> building, TypedStorageGetter getStorage,
                        TypedFreeResourceGetter getFreeResource, TypedSourceGetter getSource);
    const char* ClassName() const override { return "BuildingInstruction"; }

    BaseBuilding* Building() const { return _building.Get(); }

private:
    Platform::Routine BuildingCorr();

    Platform::Ref<BaseBuilding> _building;
    TypedStorageGetter _getStorage;
    TypedFreeResourceGetter _getFreeResource;
    TypedSourceGetter _getSource;
    bool wasDestroyBlock = false;             // NOLINT(readability-identifier-naming): the game's own name
    Platform::Ref<GroundBlock> currentBlock;  // NOLINT(readability-identifier-naming): the game's own name
    bool isOnPosition = false;                // NOLINT(readability-identifier-naming): the game's own name
    std::shared_ptr<FillInventoryByResourceInstruction>
        FillInventory;  // NOLINT(readability-identifier-naming): the game's own name
};
