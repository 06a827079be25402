#pragma once

#include "game/buildings/ResourceStorage.hpp"

// The ore storage: its stored count is kept under "OreCount".
class OreStorage final : public Platform::ComponentBase<OreStorage, ResourceStorage> {
public:
    const char* GetPrefsKey() const override { return "OreCount"; }
};
