/*
 * Holds a scene object's state and finds its components by dynamic type. Both AddComponent
 * overloads hand the component to Attach, which takes ownership and links it back to the object.
 * The typed lookups skip components marked destroyed, which can still sit in the list, and the
 * wider ones climb or descend through the Transform. Engine, Transform and Component are friends
 * because they work on the private state that the public accessors just report.
 */
#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/scene/Transform.hpp"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

class Engine;

// A scene object: a name, a transform, an active flag and components. Owned by the engine's
// scene (or, for templates, by its template store); everything else holds it through Ref.
class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string name);
    // Copying is ruled out because _transform is bound to this very object and the components
    // point back to it.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    // A new object in the current engine's scene (active; awake at once).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag);
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Engine& GetEngine() const { return *_engine; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsTemplate() const { return _isTemplate; }
    bool IsDestroyRequested() const { return _destroyRequested; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move: ownership passes to Attach, but the component keeps its heap
        // address, so the reference stays good.
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) {
        Component& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    // Returns the first match in the order of attachment. The dynamic_cast also matches a T that
    // is a base class of the component.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        GetComponents(result);
        return result;
    }
    // The same into a list the caller keeps (cleared first), so that its room is reused.
    template <typename T>
    void GetComponents(std::vector<T*>& result) const {
        result.clear();
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) result.push_back(t);
    }
    // Searches depth first, this object before its children. When inactive objects are excluded,
    // this object's own components are passed over but the children are still visited.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || _activeInHierarchy)
            if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children())
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren(result, includeInactive);
        return result;
    }
    // Starts at this object itself and ignores the active flags on the way up.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (T* found = t->GetGameObject().GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        // An inactive object ends its whole branch, since nothing below it can be active in the
        // hierarchy.
        if (!includeInactive && !_activeInHierarchy) return;
        // Goes through a temporary list because the GetComponents overload that fills a list would
        // clear what out already holds.
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : _transform.Children()) child->GetGameObject().CollectInChildren(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged(bool wasRoot);
    void UpdateActiveInHierarchy();

    Engine* _engine;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    // Starts false, so the first UpdateActiveInHierarchy that finds the object active counts as a
    // change and reaches the engine.
    bool _activeInHierarchy = false;
    bool _isTemplate = false;
    bool _destroyRequested = false;
    bool _inScene = false;
    // Meaningful on a root: see Engine::TreeVersion. Unique from the start, so that an object made
    // where a destroyed one lay never passes for it.
    uint64_t _treeVersion;
};

}  // namespace Platform
