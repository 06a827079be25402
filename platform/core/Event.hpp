#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

// A multicast callback. Handlers run synchronously in subscription order. A raise calls the
// handlers that were subscribed when it began: a handler may add or remove handlers (itself
// included) while the event is raised, and that takes effect from the next raise on, the way
// multicast delegates behave.
//
// Removal is by the same callable that was added: a free function, an object with a member
// function, or the handle returned when adding a lambda. Adding the same handler twice makes it
// run twice; removing it takes off the last subscription of it.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Identifies a subscription made with a lambda or other unnamed callable.
    struct Handle {
        uint64_t id = 0;
        explicit operator bool() const { return id != 0; }
    };

    Handle Add(Handler handler) {
        Key key;
        key.kind = Key::Kind::Handle;
        key.id = ++_nextId;
        Insert(key, std::move(handler));
        return Handle{key.id};
    }

    void Add(void (*function)(Args...)) { Insert(FunctionKey(function), Handler(function)); }

    template <typename T>
    void Add(T* object, void (T::*method)(Args...)) {
        Insert(MethodKey(object, method), [object, method](Args... args) { (object->*method)(args...); });
    }

    void Remove(Handle handle) {
        Key key;
        key.kind = Key::Kind::Handle;
        key.id = handle.id;
        Erase(key);
    }

    void Remove(void (*function)(Args...)) { Erase(FunctionKey(function)); }

    template <typename T>
    void Remove(T* object, void (T::*method)(Args...)) {
        Erase(MethodKey(object, method));
    }

    void Clear() { _entries = std::make_shared<const Entries>(); }

    bool Empty() const { return !_entries || _entries->empty(); }
    size_t Count() const { return _entries ? _entries->size() : 0; }

    void Invoke(Args... args) const {
        if (!_entries || _entries->empty()) return;
        // Holding the list keeps it alive even if a handler replaces it.
        std::shared_ptr<const Entries> snapshot = _entries;
        for (const Entry& entry : *snapshot) entry.handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Key {
        enum class Kind : uint8_t { Handle, Function, Method } kind = Kind::Handle;
        uint64_t id = 0;
        const void* object = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        bool operator==(const Key& other) const {
            return kind == other.kind && id == other.id && object == other.object &&
                   std::memcmp(method, other.method, sizeof(method)) == 0;
        }
    };
    struct Entry {
        Key key;
        Handler handler;
    };
    using Entries = std::vector<Entry>;

    static Key FunctionKey(void (*function)(Args...)) {
        Key key;
        key.kind = Key::Kind::Function;
        key.object = reinterpret_cast<const void*>(function);
        return key;
    }

    template <typename T>
    static Key MethodKey(T* object, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(Key::method), "member function pointer too large");
        Key key;
        key.kind = Key::Kind::Method;
        key.object = object;
        std::memcpy(key.method, &method, sizeof(method));
        return key;
    }

    void Insert(const Key& key, Handler handler) {
        auto next = _entries ? std::make_shared<Entries>(*_entries) : std::make_shared<Entries>();
        next->push_back(Entry{key, std::move(handler)});
        _entries = std::move(next);
    }

    void Erase(const Key& key) {
        if (!_entries) return;
        for (size_t i = _entries->size(); i-- > 0;) {
            if ((*_entries)[i].key == key) {
                auto next = std::make_shared<Entries>(*_entries);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _entries = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const Entries> _entries;
    uint64_t _nextId = 0;
};

}  // namespace Platform
