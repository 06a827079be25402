#pragma once

#include "game/types/ResourceType.hpp"
#include "platform/core/Event.hpp"
#include "platform/physics/HingeJoint.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/scene/Component.hpp"
#include "platform/tween/TweenHandle.hpp"

#include <glm/glm.hpp>

namespace Platform {
class Transform;
}  // namespace Platform

// One resource unit in the world. It moves onto slots, piles and stacks with a short jump, hangs
// on the unit below it by a hinge joint when its type asks for one, and is consumed into a
// construction. Spawned from a template by sources and piles; a consumed unit destroys itself.
class BaseResource final : public Platform::ComponentBase<BaseResource> {
public:
    // An idle animation of the unit (any component: taking the unit disables it).
    Platform::Ref<Platform::Component> animation;
    ::ResourceType resourceType = ::ResourceType::Wood;
    Platform::Ref<Platform::RigidBody> selfBody;
    bool isNeedCreateJoint = false;
    float spring = 5000.0f;
    float damper = 50.0f;
    float coefCangeMass = 3.5f;
    float maxLimit = 10.0f;
    glm::vec3 axis{0.0f, 0.0f, 1.0f};
    glm::vec3 endUseScale{1.0f, 1.0f, 1.0f};

    Platform::Event<> OnTake;
    Platform::Event<> OnUsed;

    // A clone takes the tuning only: no listeners and no neighbours of the original.
    template <typename V>
    void Fields(V& v) {
        v("animation", animation);
        v("resourceType", resourceType, Platform::Required());
        v("selfBody", selfBody);
        v("isNeedCreateJoint", isNeedCreateJoint);
        v("spring", spring);
        v("damper", damper);
        v("coefCangeMass", coefCangeMass, Platform::Above(0));
        v("maxLimit", maxLimit);
        v("axis", axis);
        v("endUseScale", endUseScale);
    }

    ::ResourceType ResourceType() const { return resourceType; }

    void ClearSubscribe();
    // Moves the unit onto resourceParent (a slot, a pile), or with prevResource on top of that
    // unit, ending as a child of resourceParent (the base of a stack). OnTake is raised before
    // any movement. Callers attach their own completion to the returned sequence. A move still
    // under way is stopped first, its completions unrun: the unit lands only where it was sent
    // last.
    Platform::SequenceHandle SetResourcePosition(Platform::Transform& resourceParent, BaseResource* prevResource,
                                                 float height, float jumpPower, float duration);
    // Consumes the unit into movePosition: a jump there, a scale to endUseScale over 1.5 x
    // duration, and destruction 0.1 s after that. Returns the jump.
    Platform::TweenHandle UseResource(Platform::Transform& movePosition, float jumpPower, float duration);

    BaseResource* UpperResource() const { return _upperResource.Get(); }
    BaseResource* DownResource() const { return _downResource.Get(); }
    Platform::HingeJoint* Joint() const { return _hingeJoint.Get(); }

private:
    Platform::SequenceHandle Jump(float jumpHeight, float duration);
    void InitDownResource(BaseResource& prevResource);
    void Disconnect();
    void DeleteFromQuery();
    void CreateJoint(BaseResource& prevResource);
    void EndJoin(Platform::Transform& resourceParent, Platform::GameObject& target);
    void EndTake();
    // A new move replaces the one under way: its tweens and callbacks (the landing on the old
    // holder) must not run after the unit has been sent elsewhere.
    Platform::Ref<Platform::GameObject> StopMove();

    Platform::Ref<BaseResource> _upperResource;
    Platform::Ref<BaseResource> _downResource;
    Platform::Ref<Platform::HingeJoint> _hingeJoint;
    Platform::SequenceHandle _moveSequence;
    Platform::TweenHandle _useJump;
    Platform::Ref<Platform::GameObject> _landingTarget;
};
