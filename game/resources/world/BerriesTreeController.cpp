/*
 * Keeps a bush's amount in step with real berry objects held in slots. OnInit fills the slots and
 * starts RecoveryCorr, whose calls to the base Recovery come back through OnRecovery to grow
 * berries. Taking goes the other way: the base GetResource settles the count, and
 * CreateGettedResource detaches that many hanging berries instead of making new units.
 */
#include "game/resources/world/BerriesTreeController.hpp"

#include "game/buildings/ResourcePosition.hpp"
#include "game/resources/BaseResource.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"

using namespace Platform;

void BerriesTreeController::OnInit(int& currentCapacity) {
    // The number of slots replaces the capacity set in the scene, and the base reads it in
    // Recovery straight after this call.
    capacity = static_cast<int>(berriesPositions.size());
    currentCapacity = capacity;
    // The bush starts full: a berry laid out under its slot is taken into the slot, and a slot
    // left bare in the layout gets a new one, so that the amount and the hanging berries agree.
    for (const Ref<ResourcePosition>& slot : berriesPositions) {
        if (!slot || !slot->IsEmpty()) continue;
        // The search below reassigns this for each child, so it ends up null when none of them
        // carries a BaseResource.
        BaseResource* laidOut = nullptr;
        for (Transform* child : slot->GetTransform().Children())
            if ((laidOut = child->GetGameObject().GetComponent<BaseResource>())) break;
        if (laidOut)
            slot->ForceSetResource(*laidOut);
        else
            GrowBerry(*slot);
    }
    StartCoroutine(RecoveryCorr());
}

Routine BerriesTreeController::RecoveryCorr() {
    for (;;) {
        // The wait comes first, so nothing grows before one delay has passed. The timer takes no
        // notice of picking: if 10 seconds were drawn and a berry is picked 7 seconds in, one
        // grows 3 seconds later. A delay that ends on a full bush adds nothing and is not saved
        // up.
        co_await WaitForSeconds(_recoveryTime().RandomValue());
        Recovery(1);
    }
}

// Fills bare slots in list order until the recovered count is used up; slots that OnInit has
// already filled are passed over when Awake calls Recovery.
void BerriesTreeController::OnRecovery(int, int recoveredCount) {
    for (const Ref<ResourcePosition>& slot : berriesPositions) {
        if (recoveredCount <= 0) break;
        if (!slot || !slot->IsEmpty()) continue;
        GrowBerry(*slot);
        --recoveredCount;
    }
}

void BerriesTreeController::GrowBerry(ResourcePosition& slot) {
    const BaseResource* berryTemplate = gettedResourceTemplate.Get();
    if (!berryTemplate) {
        Log::Error(Name() + ": no berry template, a berry slot stays bare");
        return;
    }
    BaseResource& berry = Instantiate(*berryTemplate, &slot.GetTransform());
    slot.ForceSetResource(berry);
}

std::vector<Ref<BaseResource>> BerriesTreeController::CreateGettedResource(int gettedResourceCount) {
    std::vector<Ref<BaseResource>> picked;
    for (const Ref<ResourcePosition>& slot : berriesPositions) {
        // The size is cast to int so that a negative count stops at once; compared as unsigned it
        // would look huge and strip the bush.
        if (static_cast<int>(picked.size()) >= gettedResourceCount) break;
        if (!slot || slot->IsEmpty()) continue;
        // A slot that gives nothing is not counted, and the search moves on to the next, so the
        // result may hold fewer berries than asked for.
        if (BaseResource* berry = slot->GiveResource()) picked.emplace_back(berry);
    }
    return picked;
}

int BerriesTreeController::HangingBerries() const {
    int count = 0;
    for (const Ref<ResourcePosition>& slot : berriesPositions)
        if (slot && slot->StoragedResource()) ++count;
    return count;
}
