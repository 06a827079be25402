/*
 * Moves one unit between holders, links it to the unit below and finally consumes it. Both
 * SetResourcePosition and UseResource first take the unit out of its present stack through
 * DeleteFromQuery, so links to old neighbours never mix with new ones. A stacking move then runs
 * Jump, EndJoin and EndTake in that order on one sequence. Callbacks hold Refs and test them,
 * because a unit, holder or landing target may be destroyed while the tween is running.
 */
#include "game/resources/BaseResource.hpp"

#include "game/types/ResourceType.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/Tween.hpp"

#include <string>

using namespace Platform;

void BaseResource::ClearSubscribe() {
    OnTake.Clear();
    OnUsed.Clear();
}

SequenceHandle BaseResource::Jump(float jumpHeight, float duration) {
    // The rise and the descent each take one step, and the rotation runs alongside the descent. A
    // duration of 0.6 gives steps of 0.2, so the sequence ends after 0.4.
    float step = duration / 3.0f;
    Transform& self = GetTransform();
    SequenceHandle sequence = Tween::Sequence();
    sequence.Append(Tween::LocalMoveY(self, jumpHeight, step).SetEase(Ease::Linear));
    sequence.Append(Tween::LocalMove(self, glm::vec3(0.0f), step).SetEase(Ease::Linear));
    sequence.Join(Tween::LocalRotate(self, glm::vec3(0.0f), step).SetEase(Ease::Linear));
    return sequence;
}

SequenceHandle BaseResource::SetResourcePosition(Transform& resourceParent, BaseResource* prevResource, float height,
                                                 float jumpPower, float duration) {
    DeleteFromQuery();
    SequenceHandle sequence;
    if (!prevResource) {
        GetTransform().SetParent(&resourceParent, true);
        if (RigidBody* body = selfBody.Get()) body->SetIsKinematic(true);
        sequence = Jump(jumpPower, duration);
    } else {
        InitDownResource(*prevResource);
        // The target is a child of the lower unit, so the landing point follows that unit if it
        // moves during the jump. Jump ends at local zero, which is this target, height above the
        // lower unit's origin.
        GameObject& target = GameObject::Create("LandingTarget", &prevResource->GetTransform());
        target.GetTransform().SetLocalPosition(glm::vec3(0.0f, height, 0.0f));
        target.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        GetTransform().SetParent(&target.GetTransform(), true);
        sequence = Jump(jumpPower, duration);
        Ref<BaseResource> self(this);
        Ref<Transform> parent(&resourceParent);
        Ref<GameObject> landing(&target);
        sequence.AppendCallback([self, parent, landing] {
            if (self && parent && landing) self->EndJoin(*parent, *landing);
        });
    }
    Ref<BaseResource> self(this);
    sequence.AppendCallback([self] {
        if (self) self->EndTake();
    });
    OnTake.Invoke();
    return sequence;
}

void BaseResource::InitDownResource(BaseResource& prevResource) {
    prevResource._upperResource = this;
    _downResource = &prevResource;
}

// The unit must leave the target before the target is destroyed, or it would go with its parent.
// The joint comes last, once the unit is in its final place.
void BaseResource::EndJoin(Transform& resourceParent, GameObject& target) {
    GetTransform().SetParent(&resourceParent, true);
    Destroy(target);
    if (isNeedCreateJoint && selfBody && _downResource) CreateJoint(*_downResource);
}

void BaseResource::EndTake() {
    if (Component* idle = animation.Get()) idle->SetEnabled(false);
    Transform& self = GetTransform();
    // Straightened only after the idle animation is disabled, so the animation cannot turn the
    // child again.
    if (self.ChildCount() > 0) self.GetChild(0)->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void BaseResource::CreateJoint(BaseResource& prevResource) {
    RigidBody* lowerBody = prevResource.selfBody.Get();
    RigidBody* body = selfBody.Get();
    if (!lowerBody || !body) {
        // A template error (a jointed type over a unit without a body): stack it unjointed.
        Log::Warning(std::string(ResourceTypeName(resourceType)) +
                     " unit stacked without a joint: the unit below has no rigid body");
        return;
    }
    // Each jointed unit is lighter than the one below: with the default divisor 3.5, a lower mass
    // of 7 gives 2. Fields requires the divisor to be above 0.
    body->SetMass(lowerBody->Mass() / coefCangeMass);
    body->SetIsKinematic(true);
    // The joint component sits on the lower unit, but the upper unit keeps the reference.
    // Disconnect therefore releases a unit from what is below it, and freeing the unit above means
    // calling Disconnect on that one.
    HingeJoint& joint = prevResource.GetGameObject().AddComponent<HingeJoint>();
    _hingeJoint = &joint;
    joint.connectedBody = body;
    joint.useLimits = true;
    joint.limits = JointLimits{};
    joint.limits.min = -maxLimit;
    joint.limits.max = maxLimit;
    joint.anchor = glm::vec3(0.0f, 0.5f, 0.0f);
    joint.axis = axis;
    joint.spring = JointSpring{spring, damper, 0.0f};
    joint.useSpring = true;
    joint.enableCollision = true;
}

void BaseResource::Disconnect() {
    HingeJoint* joint = _hingeJoint.Get();
    if (!joint) return;
    joint->breakForce = 0.0f;
    // The reference empties itself when the joint goes. Only the joint being let go is
    // destroyed: a unit joined again within the delay keeps its new joint.
    Destroy(*joint, 0.1);
}

// Removing B from A-B-C clears the links on both sides but does not link A to C. C is made
// kinematic and eased to its parent's origin, and units above C keep their own links.
void BaseResource::DeleteFromQuery() {
    if (BaseResource* down = _downResource.Get()) {
        if (selfBody) Disconnect();
        down->_upperResource.Reset();
    }
    _downResource.Reset();
    if (BaseResource* upper = _upperResource.Get()) {
        if (RigidBody* upperBody = upper->selfBody.Get()) upperBody->SetIsKinematic(true);
        if (selfBody) upper->Disconnect();
        Transform& upperTransform = upper->GetTransform();
        Tween::LocalMove(upperTransform, glm::vec3(0.0f), 0.5f);
        Tween::LocalRotate(upperTransform, glm::vec3(0.0f), 0.3f);
        upper->_downResource.Reset();
    }
    _upperResource.Reset();
}

TweenHandle BaseResource::UseResource(Transform& movePosition, float jumpPower, float duration) {
    OnUsed.Invoke();
    DeleteFromQuery();
    Transform& self = GetTransform();
    self.SetParent(&movePosition, true);
    TweenHandle jump = Tween::LocalJump(self, glm::vec3(0.0f), jumpPower, 1, duration);
    Ref<GameObject> object(&GetGameObject());
    Tween::Scale(self, endUseScale, 1.5f * duration).OnComplete([object] {
        if (object) Destroy(*object, 0.1);
    });
    return jump;
}
