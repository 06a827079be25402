#pragma once

#include "game/buildings/ResourceStorage.hpp"

// The wood storage: its stored count is kept under "WoodCount".
class WoodStorage final : public Platform::ComponentBase<WoodStorage, ResourceStorage> {
public:
    const char* GetPrefsKey() const override { return "WoodCount"; }
};
