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

// While a template is cloned, references copied with its components that point into the
// template are redirected to the matching part of the clone once every part exists.
class CloneContext {
public:
    void Map(const Object* source, Object* clone) { _map[source] = clone; }
    Object* Find(const Object* source) const {
        auto it = _map.find(source);
        return it == _map.end() ? nullptr : it->second;
    }
    bool Contains(const Object* source) const { return _map.count(source) != 0; }
    void Defer(std::function<void(const CloneContext&)> fixup) { _fixups.push_back(std::move(fixup)); }
    void Resolve() {
        for (auto& fixup : _fixups) fixup(*this);
        _fixups.clear();
    }

    static CloneContext*& Active() {
        static thread_local CloneContext* context = nullptr;
        return context;
    }

private:
    std::unordered_map<const Object*, Object*> _map;
    std::vector<std::function<void(const CloneContext&)>> _fixups;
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

    // Copies need no complete T (a component may hold a Ref to a class it only declares): the
    // conversions are captured when the target is assigned.
    Ref(const Ref& other) : _target(other._target), _object(other._object), _cast(other._cast), _life(other._life) {
        RemapIfCloning();
    }
    Ref& operator=(const Ref& other) {
        _target = other._target;
        _object = other._object;
        _cast = other._cast;
        _life = other._life;
        return *this;
    }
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

    void RemapIfCloning() {
        Detail::CloneContext* context = Detail::CloneContext::Active();
        if (!context || !_target) return;
        // Components of the template may not be mapped yet: decide once all of them are.
        const Object* source = _object;
        Ref* self = this;
        context->Defer([self, source](const Detail::CloneContext& c) {
            Object* clone = c.Find(source);
            if (!clone) return;
            self->_target = self->_cast(clone);
            self->_object = self->_target ? clone : nullptr;
            self->_life = self->_target ? clone->Life() : nullptr;
        });
    }

    T* _target = nullptr;
    const Object* _object = nullptr;
    Caster _cast = nullptr;
    std::shared_ptr<LifeToken> _life;
};

}  // namespace Platform
