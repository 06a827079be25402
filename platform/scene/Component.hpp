#pragma once

#include "platform/routine/Routine.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>
#include <string>
#include <type_traits>

namespace Platform {

class GameObject;
class Transform;
class SceneNode;

// Behaviour attached to a scene object. The engine calls, in this order over a component's life:
// Awake (once, when its object is first active in the hierarchy), OnEnable (each time it becomes
// active and enabled), Start (once, before its first Update), then every frame FixedUpdate (per
// fixed step), Update and LateUpdate while active and enabled; OnDisable when it stops being
// active or enabled; OnDestroy when it is destroyed (if it was awake).
//
// A component's scene settings are its field list (Fields.hpp): the scene file sets them, and a
// clone made by Instantiate copies them and nothing else, so components are never copied.
class Component : public Object {
public:
    Component() = default;
    Component(const Component&) = delete;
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

    // The name its type was registered under (ComponentRegistry: what scene files call it), or
    // empty for a type never registered.
    const char* TypeName() const;

    // The scene fields a component lists; this base lists none.
    template <typename V>
    void Fields(V&) {}
    // Names every scene field with its value as text.
    virtual void InspectFields(FieldInspector& inspector) = 0;

protected:
    // For components whose scene settings include "enabled".
    template <typename V>
    void EnabledField(V& v) {
        v("enabled", _enabled);
    }
    // The per-frame calls a component type overrides; the frame loop calls only those.
    enum FrameHook : unsigned { FixedUpdateHook = 1u, UpdateHook = 2u, LateUpdateHook = 4u };

private:
    friend class GameObject;
    friend class Engine;
    template <typename T>
    friend void LoadFields(T& component, const SceneNode& node);
    // A new component of the same type with this one's scene fields (references still into the
    // template); RedirectReferences then points them at the clone.
    virtual std::unique_ptr<Component> CloneComponent() = 0;
    virtual void RedirectReferences(const Detail::CloneContext& context) = 0;
    // Calls the component's ApplyFields, if it has one, once it is on its object.
    virtual void FieldsSet() = 0;
    friend class ComponentIndex;
    virtual unsigned FrameHooks() const { return FixedUpdateHook | UpdateHook | LateUpdateHook; }

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false;
    bool _destroyed = false;
};

namespace Detail {

// Whether T's FixedUpdate, Update, LateUpdate is another than Component's empty one. One that
// cannot be named from here (not public, overloaded) counts as overridden, so it is called.
template <typename T, typename = void>
struct OverridesFixedUpdate : std::true_type {};
template <typename T>
struct OverridesFixedUpdate<T, std::enable_if_t<std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>>>
    : std::false_type {};
template <typename T, typename = void>
struct OverridesUpdate : std::true_type {};
template <typename T>
struct OverridesUpdate<T, std::enable_if_t<std::is_same_v<decltype(&T::Update), void (Component::*)()>>>
    : std::false_type {};
template <typename T, typename = void>
struct OverridesLateUpdate : std::true_type {};
template <typename T>
struct OverridesLateUpdate<T, std::enable_if_t<std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>>>
    : std::false_type {};

}  // namespace Detail

// Base for concrete components: walks Derived's field list for clones and inspection, and tells
// the frame loop which per-frame calls the type has.
template <typename Derived, typename Base = Component>
class ComponentBase : public Base {
public:
    using Base::Base;

    void InspectFields(FieldInspector& inspector) override {
        Detail::FieldDescriber describer(inspector);
        Self().Fields(describer);
    }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }

    void FieldsSet() override {
        if constexpr (requires(Derived & d) { d.ApplyFields(); }) Self().ApplyFields();
    }

    std::unique_ptr<Component> CloneComponent() override {
        auto clone = std::make_unique<Derived>();
        Detail::FieldSource source;
        Self().Fields(source);
        Detail::FieldCopy copy(source);
        clone->Fields(copy);
        return clone;
    }
    void RedirectReferences(const Detail::CloneContext& context) override {
        Detail::FieldRedirect redirect(context);
        Self().Fields(redirect);
    }
    unsigned FrameHooks() const override {
        return (Detail::OverridesFixedUpdate<Derived>::value ? Component::FixedUpdateHook : 0u) |
               (Detail::OverridesUpdate<Derived>::value ? Component::UpdateHook : 0u) |
               (Detail::OverridesLateUpdate<Derived>::value ? Component::LateUpdateHook : 0u);
    }
};

}  // namespace Platform
