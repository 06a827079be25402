#include "game/types/RandomPositionGetterObject.hpp"

#include "platform/scene/SceneFile.hpp"

namespace Morlun::Types {

void RandomPositionGetterObject::Load(const Platform::SceneNode& node) {
    if (node.Has("randomPositionGetter")) randomPositionGetter.Load(node.Child("randomPositionGetter"));
}

}  // namespace Morlun::Types
