#pragma once

#include "game/resources/world/BaseContiniouslyResource.hpp"
#include "platform/scene/Ref.hpp"

#include <glm/glm.hpp>

// The fishing spot in the sea: offered to workers exactly when fishing has been unlocked,
// whatever its amount; refilled after every take that leaves something. Its visual swims back
// and forth for ever.
class SeaResource final : public Platform::ComponentBase<SeaResource, BaseContiniouslyResource> {
public:
    Platform::Ref<Platform::Transform> visual;
    glm::vec3 moveBy{0.0f};
    float speed = 1.0f;

    template <typename V>
    void Fields(V& v) {
        BaseContiniouslyResource::Fields(v);
        v("visual", visual);
        v("moveBy", moveBy);
        v("speed", speed, Platform::NotNegative());
    }

    bool HasResource() const override;

protected:
    void OnInit(int& currentCapacity) override;
    void OnRecovery(int, int) override {}
    void OnTakeResource(Platform::Transform&, int, int) override { Recovery(_maxCapacity()); }
    void OnEmpty(Platform::Transform&) override {}
};
