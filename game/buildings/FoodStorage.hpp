#pragma once

#include "game/buildings/ResourceStorage.hpp"

// The food storage; the player can also pay with its food.
class FoodStorage final : public Platform::ComponentBase<FoodStorage, ResourceStorage> {
public:
    const char* GetPrefsKey() const override { return "FoodCount"; }

    bool CanSpendResource(int count) const { return CountFacticalResources() >= count; }
    // Takes count units out and destroys them. Callers check CanSpendResource first.
    void SpendResource(int count);
};
