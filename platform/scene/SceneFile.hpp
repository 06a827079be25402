#pragma once

#include "platform/core/OneLine.hpp"
#include "platform/scene/Engine.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Platform {

// A scene file that cannot be used: the message names the file and the JSON path, on one line
// (names quoted from the file have their control characters escaped).
class SceneError : public std::runtime_error {
public:
    explicit SceneError(const std::string& what) : std::runtime_error(OneLine(what)) {}
};

class SceneLoadContext;

// One JSON value of a scene file with its path ("objects[3].components[0].color"), so that every
// error names where it is. Components read their settings through it. A node keeps only a link to
// its parent's step of the path; the text is put together when it is asked for (an error), so a
// deep file costs no path strings while it loads.
class SceneNode {
public:
    SceneNode(const nlohmann::json& value, std::string path, SceneLoadContext& context);

    std::string Path() const;
    const nlohmann::json& Json() const { return *_value; }
    SceneLoadContext& Context() const { return *_context; }
    // The file (or source name) this value was read from; data files it names are relative to it.
    const std::string& SourceName() const;

    bool Has(std::string_view key) const;
    SceneNode Child(std::string_view key) const;  // required
    std::vector<SceneNode> Items() const;         // an array's elements
    std::vector<std::string> Keys() const;        // an object's keys

    float GetFloat(std::string_view key, float fallback) const;
    float GetFloat(std::string_view key) const;
    int GetInt(std::string_view key, int fallback) const;
    int GetInt(std::string_view key) const;
    bool GetBool(std::string_view key, bool fallback) const;
    std::string GetString(std::string_view key, std::string fallback) const;
    std::string GetString(std::string_view key) const;
    glm::vec2 GetVec2(std::string_view key, glm::vec2 fallback) const;
    glm::vec3 GetVec3(std::string_view key, glm::vec3 fallback) const;
    glm::vec3 GetVec3(std::string_view key) const;
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    glm::vec4 GetColor(std::string_view key, glm::vec4 fallback) const;
    std::vector<float> GetFloats(std::string_view key) const;
    std::vector<std::string> GetStrings(std::string_view key) const;

    // As the whole value: this node is a number, a string, ...
    bool AsBool() const;
    float AsFloat() const;
    double AsDouble() const;
    int AsInt() const;
    std::string AsString() const;
    glm::vec2 AsVec2() const;
    glm::vec3 AsVec3() const;
    glm::vec4 AsColor() const;
    // Euler angles in degrees, [x, y, z].
    glm::quat AsRotation() const;
    // This node as a reference to another object or component of the scene, resolved when the
    // whole file has been read: "path/to/object" (from a root or a template of the file) or "#id"
    // (an object's "id"); a component of it by registered type with "path:TypeName". Without a
    // type, a component reference takes the object's first component of the referring type. An
    // empty string or null leaves the reference empty; a target that does not exist is an error.
    // out must stay where it is until the file is read.
    template <typename T>
    void AsRef(Ref<T>& out) const {
        DeferHere([&out](GameObject* object, Component* component) {
            T* target = ResolveAs<T>(object, component);
            out = Ref<T>(target);
            return target != nullptr;
        });
    }

    template <typename T>
    static T* ResolveAs(GameObject* object, Component* component) {
        if (!object) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return object;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return &object->GetTransform();
        } else {
            if (component) return dynamic_cast<T*>(component);
            return object->GetComponent<T>();
        }
    }

    [[noreturn]] void Fail(const std::string& what) const;

private:
    struct PathStep;
    SceneNode(const nlohmann::json& value, std::shared_ptr<const PathStep> path, SceneLoadContext& context);

    const nlohmann::json* Find(std::string_view key) const;
    void DeferHere(std::function<bool(GameObject*, Component*)> assign) const;

    const nlohmann::json* _value;
    std::shared_ptr<const PathStep> _path;
    SceneLoadContext* _context;
};

namespace Detail {

void ReadValue(const SceneNode& node, const char* key, bool& out);
void ReadValue(const SceneNode& node, const char* key, int& out);
void ReadValue(const SceneNode& node, const char* key, unsigned& out);
void ReadValue(const SceneNode& node, const char* key, float& out);
void ReadValue(const SceneNode& node, const char* key, double& out);
void ReadValue(const SceneNode& node, const char* key, std::string& out);
void ReadValue(const SceneNode& node, const char* key, glm::vec2& out);
void ReadValue(const SceneNode& node, const char* key, glm::vec3& out);
void ReadValue(const SceneNode& node, const char* key, glm::vec4& out);
void ReadValue(const SceneNode& node, const char* key, glm::quat& out);
int ReadEnum(const SceneNode& node, const char* key, const char* const* names, const int* values, size_t count);
void CheckBound(const SceneNode& node, const char* key, double value, const BoundArg& bound);
void ExpectObject(const SceneNode& node);

}  // namespace Detail

// Reads a field list from a component's (or a record's) scene settings: a field the scene does
// not give keeps its value; a wrong one stops the load with the file, the JSON path and what is
// wrong.
class FieldLoader {
public:
    explicit FieldLoader(const SceneNode& node) : _node(node) {}

    template <typename T, typename... Args>
    void operator()(const char* key, T& field, const Args&... args) {
        if (!_node.Has(key)) {
            if constexpr ((std::is_same_v<Args, Required> || ...)) _node.Child(key);  // "missing value"
            return;
        }
        const SceneNode child = _node.Child(key);
        ReadWith(child, key, field, args...);
        (Apply(child, key, field, args), ...);
    }
    // A rule across fields, checked once the fields before it are read.
    template <typename Message>
    void Check(bool ok, const Message& message) const {
        if (!ok) _node.Fail(message);
    }
    // Runs action when the scene sets key to true.
    template <typename Function>
    void Action(const char* key, Function&& action) const {
        if (_node.Has(key) && _node.Child(key).AsBool()) action();
    }
    const SceneNode& Node() const { return _node; }

    template <typename T>
    static void Read(const SceneNode& node, const char* key, T& field) {
        if constexpr (Detail::IsRef<T>::value) {
            node.AsRef(field);
        } else if constexpr (Detail::IsVector<T>::value) {
            const std::vector<SceneNode> items = node.Items();
            // Sized first: references resolve later into these very elements.
            field.clear();
            field.resize(items.size());
            for (size_t i = 0; i < items.size(); ++i) Read(items[i], key, field[i]);
        } else if constexpr (std::is_enum_v<T>) {
            static_assert(Detail::HasEnumNames<T>::value, "an enum scene field needs an EnumNames table");
            const auto& table = EnumNames(T{});
            std::vector<const char*> names;
            std::vector<int> values;
            for (const auto& entry : table) {
                names.push_back(entry.name);
                values.push_back(static_cast<int>(entry.value));
            }
            field = static_cast<T>(Detail::ReadEnum(node, key, names.data(), values.data(), names.size()));
        } else if constexpr (Detail::HasFields<T> && !std::is_base_of_v<Component, T>) {
            Detail::ExpectObject(node);
            FieldLoader loader(node);
            field.Fields(loader);
        } else {
            Detail::ReadValue(node, key, field);
        }
    }

private:
    template <typename T, typename... Args>
    static void ReadWith(const SceneNode& node, const char* key, T& field, const Args&... args) {
        constexpr bool formatted = (Detail::IsFormat<Args> || ...);
        if constexpr (formatted) {
            (ReadFormatted(node, field, args), ...);
        } else {
            Read(node, key, field);
        }
    }
    template <typename T, typename Arg>
    static void ReadFormatted(const SceneNode& node, T& field, const Arg& arg) {
        if constexpr (Detail::IsFormat<Arg>) arg.Read(node, field);
    }

    template <typename T, typename Arg>
    static void Apply(const SceneNode& node, const char* key, const T& field, const Arg& arg) {
        if constexpr (std::is_same_v<Arg, BoundArg>) {
            static_assert(std::is_arithmetic_v<T>, "bounds apply to numbers");
            Detail::CheckBound(node, key, static_cast<double>(field), arg);
        } else if constexpr (requires { arg.predicate(field); }) {
            if (!arg.predicate(field)) node.Fail(arg.message);
        } else if constexpr (requires { arg.function(field); }) {
            const std::string error = arg.function(field);
            if (!error.empty()) node.Fail(error);
        }
    }

    const SceneNode& _node;
};

// Reads the component's field list (and its bases') from its scene settings.
template <typename T>
void LoadFields(T& component, const SceneNode& node) {
    FieldLoader loader(node);
    component.Fields(loader);
    static_cast<Component&>(component).FieldsSet();
}

// Creates a component of a registered type on an object from its scene settings.
using ComponentLoader = std::function<Component&(GameObject&, const SceneNode&)>;

// Component types that scene files may name. Each platform folder and the game register theirs
// at start-up (explicitly: static registration does not survive static libraries). The name given
// here is the type's one name: scene files say it ("type": "Camp") and Component::TypeName reads
// it back, so no class writes its own. A name is one type's and a type has one name: a second
// registration that would change either is refused with an error line.
class ComponentRegistry {
public:
    // For a component type with a default constructor and a field list.
    template <typename T>
    static void Register(const std::string& typeName) {
        static_assert(std::is_base_of_v<Component, T>, "only components are registered");
        Register(typeName, typeid(T), [](GameObject& object, const SceneNode& node) -> Component& {
            T& component = object.AddComponent<T>();
            LoadFields(component, node);
            return component;
        });
    }
    static const ComponentLoader* Find(const std::string& typeName);
    // The name the type was registered under; empty for a type never registered.
    static const std::string& NameOf(std::type_index type);
    static std::vector<std::string> TypeNames();

private:
    static void Register(const std::string& typeName, std::type_index type, ComponentLoader loader);
};

// What a loaded scene file gave: its root objects and templates, and values it holds for the
// game (a "settings" object) to read.
struct LoadedScene {
    std::vector<GameObject*> roots;
    std::vector<GameObject*> templates;
    std::shared_ptr<nlohmann::json> settings;
};

// Scene files:
// { "include":   [ "other.json", ... ],   read first (paths relative to this file), as one scene
//   "objects":   [ object, ... ],         placed in the live scene
//   "templates": [ object, ... ],         cloned by Instantiate, found by name
//   "settings":  { ... } }                free-form values for the game
// object: { "name": "...", "id": "...", "active": true, "tag": "...", "position": [x,y,z],
//           "rotation": [x,y,z] (degrees), "scale": [x,y,z] or s,
//           "components": [ { "type": "Registered", ... settings } ], "children": [ object, ... ],
//           "template": "NameOfTemplate" (instead of components/children: a clone of it) }
// Objects are created inactive, components added, references resolved, then activated, so every
// Awake sees its references set. Objects nest at most kMaxSceneObjectDepth levels (a root and its
// children, their children, ...), JSON values at most kMaxSceneValueDepth; a file nested deeper is
// refused before any of its objects is built.
inline constexpr int kMaxSceneObjectDepth = 256;
// Two JSON levels per object level (the object and its "children" array), and room below the
// deepest object for its components' values.
inline constexpr int kMaxSceneValueDepth = 2 * kMaxSceneObjectDepth + 64;
LoadedScene LoadSceneFile(Engine& engine, const std::string& path);
LoadedScene LoadSceneText(Engine& engine, const std::string& text, const std::string& sourceName);

}  // namespace Platform
