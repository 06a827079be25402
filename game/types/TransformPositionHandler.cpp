#include "game/types/TransformPositionHandler.hpp"

#include "platform/scene/SceneFile.hpp"

namespace Morlun::Types {

void TransformPositionHandler::Load(const Platform::SceneNode& node) {
    node.GetRef("fixedObject", fixedObject);
    fix = node.GetBool("fix", fix);
}

void TransformPositionHandler::Execute() {
    if (!fix) {
        wordPosition.reset();
        return;
    }
    // An object destroyed while pinned is simply no longer held.
    if (!fixedObject) return;
    if (!wordPosition) wordPosition = fixedObject->Position();
    fixedObject->SetPosition(*wordPosition);
}

}  // namespace Morlun::Types
