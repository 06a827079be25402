#pragma once

#include "game/buildings/ResourceStorage.hpp"

// The rock storage: its stored count is kept under "RockCount".
class RockStorage final : public Platform::ComponentBase<RockStorage, ResourceStorage> {
public:
    const char* GetPrefsKey() const override { return "RockCount"; }
};
