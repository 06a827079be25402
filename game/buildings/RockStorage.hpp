#pragma once

#include "game/buildings/ResourceStorage.hpp"

// The rock storage: its stored count is kept under "RockCount".
class RockStorage final : public Platform::ComponentBase<RockStorage, ResourceStorage> {
public:
    const char* TypeName() const override { return "RockStorage"; }
    void Load(const Platform::SceneNode& node) { LoadStorage(node); }
    const char* GetPrefsKey() const override { return "RockCount"; }
};
