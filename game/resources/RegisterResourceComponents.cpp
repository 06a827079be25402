/*
 * Registers three component types under the same strings their TypeName methods return, so this
 * must run before loading a scene file that names them.
 */
#include "game/resources/RegisterResourceComponents.hpp"

#include "game/resources/BaseResource.hpp"
#include "game/resources/ResourceContainer.hpp"
#include "game/resources/RewardResourceInfoTable.hpp"
#include "platform/scene/SceneFile.hpp"

void RegisterResourceComponents() {
    Platform::ComponentRegistry::Register<BaseResource>("BaseResource");
    Platform::ComponentRegistry::Register<ResourceContainer>("ResourceContainer");
    Platform::ComponentRegistry::Register<RewardResourceInfoTable>("RewardResourceInfoTable");
}
