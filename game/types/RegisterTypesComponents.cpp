/*
 * Ties each component type to the string that scene files use for it. The strings equal what the
 * classes return from TypeName, so renaming one means changing both.
 */
#include "game/types/RegisterTypesComponents.hpp"

#include "game/types/FixOnWordPosition.hpp"
#include "game/types/LookAtCamera.hpp"
#include "game/types/RandomPositionGetterObject.hpp"
#include "platform/scene/SceneFile.hpp"

namespace Morlun::Types {

void RegisterTypesComponents() {
    Platform::ComponentRegistry::Register<LookAtCamera>("LookAtCamera");
    Platform::ComponentRegistry::Register<RandomPositionGetterObject>("RandomPositionGetterObject");
    Platform::ComponentRegistry::Register<FixOnWordPosition>("FixOnWordPosition");
}

}  // namespace Morlun::Types
