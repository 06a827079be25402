#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Platform {

class Object;

// Shared by an object and everything that refers to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of everything that lives in the scene (objects, their transforms, components).
class Object {
public:
    Object() : _life(std::make_shared<LifeToken>()) {}
    Object(const Object&) : _life(std::make_shared<LifeToken>()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { _life->alive = false; }

    bool IsAlive() const { return _life->alive; }
    const std::shared_ptr<LifeToken>& Life() const { return _life; }

protected:
    void ShareLife(const std::shared_ptr<LifeToken>& life) { _life = life; }
    void Kill() { _life->alive = false; }

private:
    std::shared_ptr<LifeToken> _life;
};

namespace Detail {

// The parts of a template and their clones, while Instantiate copies it: references copied with
// the template's components are redirected through it once every clone exists.
class CloneContext {
public:
    void Map(const Object* source, Object* clone) { _map[source] = clone; }
    Object* Find(const Object* source) const {
        auto it = _map.find(source);
        return it == _map.end() ? nullptr : it->second;
    }
    bool Contains(const Object* source) const { return _map.count(source) != 0; }

    // Components not yet given a field list are still copied by their copy constructors; the
    // references those copy are fixed up afterwards. Goes once every component has a field list.
    void DeferLegacy(std::function<void(const CloneContext&)> fixup) { _legacy.push_back(std::move(fixup)); }
    void ResolveLegacy() {
        for (auto& fixup : _legacy) fixup(*this);
        _legacy.clear();
    }
    static CloneContext*& LegacyActive() {
        static thread_local CloneContext* context = nullptr;
        return context;
    }

private:
    std::unordered_map<const Object*, Object*> _map;
    std::vector<std::function<void(const CloneContext&)>> _legacy;
};

}  // namespace Detail

// A weak reference to a scene object or component: reads as empty once its target is destroyed,
// like a null check. Never dangles.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    Ref(T& target) { Assign(&target); }

    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Assign(other.Get());
    }

    // Copies are plain copies and need no complete T (a component may hold a Ref to a class it
    // only declares): the conversion is captured when the target is assigned.
    Ref(const Ref& other) : _target(other._target), _object(other._object), _cast(other._cast), _life(other._life) {
        if (Detail::CloneContext* context = Detail::CloneContext::LegacyActive()) {
            Ref* self = this;
            context->DeferLegacy([self](const Detail::CloneContext& c) { self->Redirect(c); });
        }
    }
    Ref& operator=(const Ref& other) = default;
    Ref(Ref&& other) noexcept = default;
    Ref& operator=(Ref&& other) noexcept = default;

    T* Get() const { return (_life && _life->alive) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator!=(const Ref& other) const { return Get() != other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator!=(const T* other) const { return Get() != other; }
    // The target as a scene object, or null: what a debug view names.
    const Object* Target() const { return (_life && _life->alive) ? _object : nullptr; }
    // A target inside a template being cloned becomes its counterpart in the clone.
    void Redirect(const Detail::CloneContext& context) {
        const Object* source = Target();
        if (!source) return;
        Object* clone = context.Find(source);
        if (!clone) return;
        _target = _cast(clone);
        _object = _target ? clone : nullptr;
        _life = _target ? clone->Life() : nullptr;
    }
    void Reset() {
        _target = nullptr;
        _object = nullptr;
        _cast = nullptr;
        _life.reset();
    }

private:
    using Caster = T* (*)(Object*);
    static T* CastFrom(Object* object) { return dynamic_cast<T*>(object); }

    void Assign(T* target) {
        _target = target;
        _object = target ? static_cast<const Object*>(target) : nullptr;
        _cast = target ? &CastFrom : nullptr;
        _life = target ? _object->Life() : nullptr;
    }

    T* _target = nullptr;
    const Object* _object = nullptr;
    Caster _cast = nullptr;
    std::shared_ptr<LifeToken> _life;
};

}  // namespace Platform
