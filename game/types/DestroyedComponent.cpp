/*
 * Passes a temporary Releaser to the derived class's override, which empties the fields it names.
 */
#include "game/types/DestroyedComponent.hpp"

namespace Morlun::Types {

void DestroyedComponent::OnDestroy() {
    Releaser releaser;
    DeclareReleasedFields(releaser);
}

}  // namespace Morlun::Types
