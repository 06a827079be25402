#pragma once

#include "game/people/BehaviourInstruction.hpp"
#include "game/people/ResourceGetters.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>

class Camp;
class FillStoragesInstruction;

// What a worker without orders does: for the first few seconds it fills storages that have room
// (or waits), then rests by the camp fire and gets up whenever a storage has room again. Ends
// only when cancelled.
class IdleInstruction final : public BehaviourInstruction {
public:
    IdleInstruction(Platform::Ref<::Camp> camp, StorageGetter getStorage, TypedFreeResourceGetter getFreeResource,
                    TypedSourceGetter getSource);
    const char* ClassName() const override { return "IdleInstruction"; }

private:
    Platform::Routine IdleBehaviourCorr();
    // Runs a storage filling with this instruction's priority, basis and searches; a cancel of
    // this instruction reaches it.
    Platform::Routine FillStoragesCorr();
    Platform::Routine StandUpCorr();
    bool HasStorageWithRoom() const;

    Platform::Ref<::Camp> _camp;
    StorageGetter _getStorage;
    TypedFreeResourceGetter _getFreeResource;
    TypedSourceGetter _getSource;
    double endAwaitTime = 0;  // NOLINT(readability-identifier-naming): the game's own name
    std::shared_ptr<FillStoragesInstruction>
        fillStorages;    // NOLINT(readability-identifier-naming): the game's own name
    bool isSit = false;  // NOLINT(readability-identifier-naming): the game's own name
};
