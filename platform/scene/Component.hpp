#pragma once

#include "platform/routine/Routine.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>
#include <string>

namespace Platform {

class GameObject;
class Transform;

// Behaviour attached to a scene object. The engine calls, in this order over a component's life:
// Awake (once, when its object is first active in the hierarchy), OnEnable (each time it becomes
// active and enabled), Start (once, before its first Update), then every frame FixedUpdate (per
// fixed step), Update and LateUpdate while active and enabled; OnDisable when it stops being
// active or enabled; OnDestroy when it is destroyed (if it was awake).
//
// Components are copied when their object's template is instantiated, so every component type is
// copy-constructible; references (Ref) into the template are redirected to the clone.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Routines started here stop when this object is destroyed or deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }

    // The registered type name (scene files), or empty.
    virtual const char* TypeName() const { return ""; }

private:
    friend class GameObject;
    friend class Engine;
    virtual std::unique_ptr<Component> CloneComponent() const = 0;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false;
    bool _destroyed = false;
};

// Base for concrete components: supplies the copy used by Instantiate.
template <typename Derived, typename Base = Component>
class ComponentBase : public Base {
public:
    using Base::Base;

private:
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace Platform
