/*
 * Looks the stack up through its worker, giving null without one.
 */
#include "game/people/InstructionOwnerInfo.hpp"

#include "game/people/PeopleController.hpp"

::StackModule* StackModuleHandle::Get() const {
    PeopleController* owner = _owner.Get();
    return owner ? &owner->stackModule : nullptr;
}
