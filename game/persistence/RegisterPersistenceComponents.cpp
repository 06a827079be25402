/*
 * Registers the data loader component under the name DataLoader, the same string its TypeName
 * returns.
 */
#include "game/persistence/RegisterPersistenceComponents.hpp"

#include "game/persistence/DataLoader.hpp"
#include "platform/scene/SceneFile.hpp"

namespace Morlun::GameData {

void RegisterPersistenceComponents() {
    Platform::ComponentRegistry::Register<Loader::DataLoader>("DataLoader");
}

}  // namespace Morlun::GameData
