#pragma once

#include "game/buildings/BaseBuilding.hpp"

// A building with no behaviour of its own: it reads level 0, keeps no save entry and is never
// started. Scene settings: those of every building.
class PlaceHolder final : public Platform::ComponentBase<PlaceHolder, BaseBuilding> {
public:
protected:
    void OnInit(int) override {}
    Platform::GameObject& OnStartBuilding(int) override { return GetGameObject(); }
    void OnCompleteBuilding(int) override {}
};
