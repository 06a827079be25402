#pragma once

#include "game/people/BehaviourInstruction.hpp"
#include "game/people/ResourceGetters.hpp"

// What an idle worker does while some storage has room: book as much room in the nearest such
// storage as it can carry of the storage's type, gather that much, bring it, and go on with the
// next nearest storage with room. A cancel reaches the gathering through a subscription; the
// worker then releases the room it will not fill, delivers what it carries and ends.
class FillStoragesInstruction final : public BehaviourInstruction {
public:
    FillStoragesInstruction(::WorkState workState, const std::optional<InstructionOwnerInfo>& basis,
                            StorageGetter getStorage, TypedFreeResourceGetter getFreeResource,
                            TypedSourceGetter getSource);
    const char* ClassName() const override { return "FillStoragesInstruction"; }

private:
    Platform::Routine FillStoragesCorr();

    StorageGetter _getStorage;
    TypedFreeResourceGetter _getFreeResource;
    TypedSourceGetter _getSource;
};
