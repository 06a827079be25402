#include "game/types/TransformPositionHandler.hpp"

namespace Morlun::Types {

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
