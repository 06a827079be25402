/*
 * Runs the handlers by reference, so each one's remembered position lasts between frames.
 */
#include "game/types/FixOnWordPosition.hpp"

namespace Morlun::Types {

void FixOnWordPosition::Update() {
    for (TransformPositionHandler& handler : fixedObjects) handler.Execute();
}

}  // namespace Morlun::Types
