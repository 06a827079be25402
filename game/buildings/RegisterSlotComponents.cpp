/*
 * Registers the slot component under its class name, apart from the building components.
 */
#include "game/buildings/RegisterSlotComponents.hpp"

#include "game/buildings/ResourcePosition.hpp"
#include "platform/scene/SceneFile.hpp"

void RegisterSlotComponents() {
    Platform::ComponentRegistry::Register<ResourcePosition>("ResourcePosition");
}
