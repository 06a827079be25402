#pragma once

#include "game/buildings/BuildingVisualStage.hpp"

// One floor of the central tower. Each built floor replaces the one below it, so a stage can be
// hidden at once (restoring a saved tower) or shrink away (the next floor has just been built).
class TowerStage final : public Platform::ComponentBase<TowerStage, BuildingVisualStage> {
public:
    // Hides the visual without animation.
    void InitHide();
    // Shrinks the visual to nothing over 0.7 seconds, linearly.
    void Hide();
};
