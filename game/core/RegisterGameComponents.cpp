#include "game/core/RegisterGameComponents.hpp"

#include "game/audio/RegisterAudioComponents.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/RegisterBuildingComponents.hpp"
#include "game/buildings/RegisterSlotComponents.hpp"
#include "game/buildings/UpgradeWork.hpp"
#include "game/core/GameManager.hpp"
#include "game/people/PeopleController.hpp"
#include "game/people/module/RegisterPeopleModuleComponents.hpp"
#include "game/people/module/RegisterModuleComponents.hpp"
#include "game/persistence/RegisterPersistenceComponents.hpp"
#include "game/resources/RegisterResourceComponents.hpp"
#include "game/resources/world/RegisterWorldComponents.hpp"
#include "game/types/RegisterTypesComponents.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/input/TapHandler.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/ui/UiComponents.hpp"

void RegisterGameComponents() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Platform::RegisterRenderComponents();
    Platform::AudioService::RegisterComponents();
    Platform::RegisterUiComponents();
    Platform::RegisterPhysicsBodyComponents();
    Platform::RegisterInputComponents();
    Morlun::Types::RegisterTypesComponents();
    Morlun::GameData::RegisterPersistenceComponents();
    Game::Audio::RegisterAudioComponents();
    RegisterResourceComponents();
    RegisterSlotComponents();
    RegisterBuildingComponents();
    RegisterWorldComponents();
    RegisterBuildingsManagerComponents();
    RegisterUpgradeComponents();
    RegisterPeopleComponents();
    Game::People::Module::RegisterPeopleModuleComponents();
    Game::People::Module::RegisterModuleComponents();
    RegisterCoreComponents();
}
