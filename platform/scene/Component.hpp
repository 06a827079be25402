#pragma once

#include "platform/routine/Routine.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>
#include <string>

namespace Platform {

class GameObject;
class Transform;
class SceneNode;

namespace Detail {
// The clone in progress, for components still copied by copy constructors.
inline CloneContext*& LegacyContext() {
    static thread_local CloneContext* context = nullptr;
    return context;
}
}  // namespace Detail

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
    Component(const Component& other) : Object(other), _enabled(other._enabled) {}  // legacy copies only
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

private:
    friend class GameObject;
    friend class Engine;
    // A new component of the same type with this one's scene fields (references still into the
    // template); RedirectReferences then points them at the clone.
    virtual std::unique_ptr<Component> CloneComponent() = 0;
    virtual void RedirectReferences(const Detail::CloneContext& context) = 0;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false;
    bool _destroyed = false;
};

// Base for concrete components: walks Derived's field list for clones and inspection.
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

    std::unique_ptr<Component> CloneComponent() override {
        if constexpr (requires(Derived & d, const SceneNode& node) { d.Load(node); }) {
            // Not yet converted to a field list: copied as before.
            Detail::CloneContext::LegacyActive() = Detail::LegacyContext();
            auto copy = std::make_unique<Derived>(Self());
            Detail::CloneContext::LegacyActive() = nullptr;
            return copy;
        }
        auto clone = std::make_unique<Derived>();
        Detail::FieldSource source;
        Self().Fields(source);
        Detail::FieldCopy copy(source);
        clone->Fields(copy);
        return clone;
    }
    void RedirectReferences(const Detail::CloneContext& context) override {
        if constexpr (requires(Derived & d, const SceneNode& node) { d.Load(node); }) {
            Detail::LegacyContext()->ResolveLegacy();
            return;
        }
        Detail::FieldRedirect redirect(context);
        Self().Fields(redirect);
    }
};

}  // namespace Platform
