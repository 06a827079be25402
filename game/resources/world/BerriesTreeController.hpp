#pragma once

#include "game/buildings/ResourcePosition.hpp"
#include "game/resources/world/BaseContiniouslyResource.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Ref.hpp"

#include <vector>

// A berry bush: the berries hang in slots and are the very units the worker gets; the bush
// grows one berry back per delay drawn from recoveryTime for as long as it stands.
class BerriesTreeController final : public Platform::ComponentBase<BerriesTreeController, BaseContiniouslyResource> {
public:
    std::vector<Platform::Ref<ResourcePosition>> berriesPositions;

    template <typename V>
    void Fields(V& v) {
        BaseContiniouslyResource::Fields(v);
        v("berriesPositions", berriesPositions);
    }

    std::vector<Platform::Ref<BaseResource>> CreateGettedResource(int gettedResourceCount) override;
    int HangingBerries() const;

protected:
    void OnInit(int& currentCapacity) override;
    void OnRecovery(int currentCapacity, int recoveredCount) override;
    void OnTakeResource(Platform::Transform&, int, int) override {}
    void OnEmpty(Platform::Transform&) override {}

private:
    Platform::Routine RecoveryCorr();
    void GrowBerry(ResourcePosition& slot);
};
