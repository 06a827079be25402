/*
 * Turns JSON scene text into objects, templates and merged settings. DocumentLoader parses a file,
 * measures its depth and loads its includes, then passes each description to Loader::Build, which
 * creates the object and runs the registered component loaders. Those read values through
 * SceneNode, whose failures throw a SceneError naming the source and the path. References are
 * queued while building, since a target may come later in the file. LoadSceneText fixes the order:
 * load, resolve, then activate. The component registry is process-wide, and a type must be in it
 * before a file uses it.
 */
#include "platform/scene/SceneFile.hpp"

#include "platform/core/Log.hpp"

#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace Platform {

using nlohmann::json;

// Everything a file load keeps until its references are resolved.
class SceneLoadContext {
public:
    // The file being read right now. It changes on the way into an include and back, and
    // SceneNode::Fail reads it at the moment of failure.
    std::string sourceName;
    // Shared by a file and its includes, so an id must be unique across the whole load.
    std::unordered_map<std::string, GameObject*> byId;
    std::vector<GameObject*> roots;
    std::vector<GameObject*> templates;
    // Components under the type names the file gave them, which is what the part after the colon
    // in a reference is matched against.
    std::unordered_map<const GameObject*, std::vector<std::pair<std::string, Component*>>> componentsByObject;
    // The object whose components are being read, so a reference knows what holds it.
    GameObject* currentOwner = nullptr;
    struct PendingRef {
        GameObject* owner;
        // A copy of the source name, because the context's sourceName may have moved to another
        // file by the time the reference is resolved.
        std::string source;
        std::string target;
        SceneNode node;  // where the reference is written, for the error that names it
        // Returns false when the target is of the wrong kind, which Resolve turns into an error.
        // The component is null when the reference names no type.
        std::function<bool(GameObject*, Component*)> assign;
    };
    std::vector<PendingRef> pending;

    // "#door" looks up the id "door". Otherwise the first segment picks a root and the rest goes
    // to Transform::Find: "Site/Table/Leg" looks for "Table/Leg" below "Site". An id works as soon
    // as its object exists, but a path works once the whole root has been built, because roots are
    // listed after Build returns.
    GameObject* FindObject(const std::string& target) const {
        if (!target.empty() && target[0] == '#') {
            auto it = byId.find(target.substr(1));
            return it == byId.end() ? nullptr : it->second;
        }
        size_t slash = target.find('/');
        std::string first = target.substr(0, slash);
        auto search = [&](const std::vector<GameObject*>& list) -> GameObject* {
            for (GameObject* root : list) {
                // Several roots may share a name: if one lacks the rest of the path, the search
                // goes on to the next.
                if (root->Name() != first) continue;
                if (slash == std::string::npos) return root;
                if (Transform* t = root->GetTransform().Find(target.substr(slash + 1))) return &t->GetGameObject();
            }
            return nullptr;
        };
        // Objects win over templates of the same name.
        if (GameObject* found = search(roots)) return found;
        return search(templates);
    }
};

namespace {

std::string Describe(const json& value) {
    std::string text = value.dump();
    // Keeps error messages short: longer text becomes 57 characters plus three dots, 60 in all.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

struct RegisteredType {
    // Kept beside the loader so that Register can tell a repeated registration from a second type
    // claiming the same name.
    std::type_index type;
    ComponentLoader loader;
};

// The map is created on first use, so registering from a static initialiser in another source file
// works whatever the initialisation order.
std::map<std::string, RegisteredType>& Registry() {
    static std::map<std::string, RegisteredType> registry;
    return registry;
}

std::unordered_map<std::type_index, std::string>& NamesByType() {
    static std::unordered_map<std::type_index, std::string> names;
    return names;
}

}  // namespace

// ---------------------------------------------------------------- SceneNode

// One step of a node's path: a member of an object or an element of an array below the parent's
// step. The first step holds the path its node was made with.
struct SceneNode::PathStep {
    // Steps are shared rather than copied: sibling nodes point to the same parent chain, and a
    // node keeps its chain alive after its parent node is gone. Null on the first step.
    std::shared_ptr<const PathStep> parent;
    std::string key;
    size_t index = 0;
    bool isIndex = false;
};

const std::string& SceneNode::SourceName() const {
    return _context->sourceName;
}

// The node keeps a pointer to the value, so the JSON document must outlive it;
// DocumentLoader::documents holds the documents for that.
SceneNode::SceneNode(const json& value, std::string path, SceneLoadContext& context)
    : _value(&value), _path(std::make_shared<PathStep>(PathStep{nullptr, std::move(path)})), _context(&context) {}

SceneNode::SceneNode(const json& value, std::shared_ptr<const PathStep> path, SceneLoadContext& context)
    : _value(&value), _path(std::move(path)), _context(&context) {}

// Collects the steps from the leaf up, then joins them from the top. An empty first step followed
// by "objects", index 2 and "position" gives "objects[2].position".
std::string SceneNode::Path() const {
    std::vector<const PathStep*> steps;
    for (const PathStep* step = _path.get(); step; step = step->parent.get()) steps.push_back(step);
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const PathStep& step = **it;
        if (step.isIndex) {
            path += '[';
            path += std::to_string(step.index);
            path += ']';
        } else {
            // No dot goes in front while the path is empty; otherwise an empty first step would
            // yield ".objects".
            if (!path.empty() && step.parent) path += '.';
            path += step.key;
        }
    }
    return path;
}

// Throws on every call. Callers rely on this and carry on after a failed check without returning a
// value of their own.
void SceneNode::Fail(const std::string& what) const {
    const std::string path = Path();
    throw SceneError(_context->sourceName + ": " + (path.empty() ? std::string("(top)") : path) + ": " + what);
}

// A member that is null counts as absent, so "tag": null gives the fallback just as leaving the
// tag out does. A value that is not an object has no members and gives null too.
const json* SceneNode::Find(std::string_view key) const {
    if (!(*_value).is_object()) return nullptr;
    auto it = (*_value).find(std::string(key));
    if (it == (*_value).end() || it->is_null()) return nullptr;
    return &*it;
}

bool SceneNode::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

SceneNode SceneNode::Child(std::string_view key) const {
    const json* found = Find(key);
    auto path = std::make_shared<PathStep>(PathStep{_path, std::string(key)});
    // The temporary node exists for its path: the error then names the missing member, such as
    // "objects[2].name", and not the object around it.
    if (!found) SceneNode(*_value, std::move(path), *_context).Fail("missing value");
    return SceneNode(*found, std::move(path), *_context);
}

std::vector<SceneNode> SceneNode::Items() const {
    if (!(*_value).is_array()) Fail("expected an array, found " + Describe(*_value));
    std::vector<SceneNode> items;
    items.reserve((*_value).size());
    for (size_t i = 0; i < (*_value).size(); ++i)
        items.push_back(SceneNode((*_value)[i], std::make_shared<PathStep>(PathStep{_path, {}, i, true}), *_context));
    return items;
}

// The keys come in the JSON library's sorted order, not in the order they were written.
std::vector<std::string> SceneNode::Keys() const {
    if (!(*_value).is_object()) Fail("expected an object, found " + Describe(*_value));
    std::vector<std::string> keys;
    for (auto it = (*_value).begin(); it != (*_value).end(); ++it) keys.push_back(it.key());
    return keys;
}

float SceneNode::AsFloat() const {
    if (!(*_value).is_number()) Fail("expected a number, found " + Describe(*_value));
    return (*_value).get<float>();
}

int SceneNode::AsInt() const {
    // A number written as 3.0 is parsed as floating point and is refused here, although AsFloat
    // takes both 3 and 3.0.
    if (!(*_value).is_number_integer()) Fail("expected a whole number, found " + Describe(*_value));
    return (*_value).get<int>();
}

std::string SceneNode::AsString() const {
    if (!(*_value).is_string()) Fail("expected a string, found " + Describe(*_value));
    return (*_value).get<std::string>();
}

glm::vec3 SceneNode::AsVec3() const {
    // A single number fills all three components: 2 gives (2, 2, 2), which is handy for a uniform
    // scale.
    if ((*_value).is_number()) {
        float v = (*_value).get<float>();
        return glm::vec3(v);
    }
    if (!(*_value).is_array() || (*_value).size() != 3) Fail("expected [x, y, z], found " + Describe(*_value));
    glm::vec3 result;
    for (int i = 0; i < 3; ++i) {
        if (!(*_value)[i].is_number()) Fail("expected [x, y, z], found " + Describe(*_value));
        result[i] = (*_value)[i].get<float>();
    }
    return result;
}

float SceneNode::GetFloat(std::string_view key, float fallback) const {
    // The fallback covers an absent or null member. A member of the wrong type still fails, so a
    // typing mistake in a file is not hidden. The other getters that take a fallback work alike.
    return Has(key) ? Child(key).AsFloat() : fallback;
}
float SceneNode::GetFloat(std::string_view key) const {
    // Without a fallback the member is required: Child fails with "missing value".
    return Child(key).AsFloat();
}
int SceneNode::GetInt(std::string_view key, int fallback) const {
    return Has(key) ? Child(key).AsInt() : fallback;
}
int SceneNode::GetInt(std::string_view key) const {
    return Child(key).AsInt();
}

bool SceneNode::GetBool(std::string_view key, bool fallback) const {
    if (!Has(key)) return fallback;
    SceneNode child = Child(key);
    // Failing on the child rather than on this node puts the key into the reported path.
    if (!(*child._value).is_boolean()) child.Fail("expected true or false, found " + Describe((*child._value)));
    return (*child._value).get<bool>();
}

std::string SceneNode::GetString(std::string_view key, std::string fallback) const {
    return Has(key) ? Child(key).AsString() : fallback;
}
std::string SceneNode::GetString(std::string_view key) const {
    return Child(key).AsString();
}

glm::vec2 SceneNode::GetVec2(std::string_view key, glm::vec2 fallback) const {
    if (!Has(key)) return fallback;
    SceneNode child = Child(key);
    const json& v = (*child._value);
    if (v.is_number()) return glm::vec2(v.get<float>());
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        child.Fail("expected [x, y], found " + Describe(v));
    return glm::vec2(v[0].get<float>(), v[1].get<float>());
}

glm::vec3 SceneNode::GetVec3(std::string_view key, glm::vec3 fallback) const {
    return Has(key) ? Child(key).AsVec3() : fallback;
}
glm::vec3 SceneNode::GetVec3(std::string_view key) const {
    return Child(key).AsVec3();
}

glm::vec4 SceneNode::GetColor(std::string_view key, glm::vec4 fallback) const {
    return Has(key) ? Child(key).AsColor() : fallback;
}

// Accepts a hex string or an array of three or four numbers. "#FF8000" gives 255/255 = 1 for red,
// 128/255 = about 0.502 for green, 0 for blue and, with no fourth pair, 1 for alpha.
glm::vec4 SceneNode::AsColor() const {
    const SceneNode& child = *this;
    const json& v = *_value;

    if (v.is_string()) {
        std::string text = v.get<std::string>();
        // Reads two hex digits starting at the given position. The caller checks the length first,
        // so both positions lie inside the text.
        auto hex = [&](size_t at) -> float {
            int value = 0;
            for (size_t i = at; i < at + 2; ++i) {
                char c = text[i];
                int digit = (c >= '0' && c <= '9')   ? c - '0'
                            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                     : -1;
                if (digit < 0) child.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + Describe(v));
                value = value * 16 + digit;
            }
            return static_cast<float>(value) / 255.0f;
        };
        // Must come before the first hex call: 7 characters hold three pairs and 9 hold four,
        // which is also what decides whether hex(7) may be read.
        if (text.size() != 7 && text.size() != 9)
            child.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + Describe(v));
        if (text[0] != '#') child.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + Describe(v));
        return glm::vec4(hex(1), hex(3), hex(5), text.size() == 9 ? hex(7) : 1.0f);
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Starts with all ones, so an array of three numbers leaves alpha at 1.
        glm::vec4 c(1.0f);
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) child.Fail("expected [r, g, b, a] in 0..1, found " + Describe(v));
            c[static_cast<int>(i)] = v[i].get<float>();
        }
        return c;
    }
    child.Fail("expected a colour, found " + Describe(v));
}

std::vector<float> SceneNode::GetFloats(std::string_view key) const {
    std::vector<float> result;
    if (!Has(key)) return result;
    // The items outlive the temporary node they come from, as each has its own share of the path
    // and points into the document. A bad element is therefore reported with its index.
    for (const SceneNode& item : Child(key).Items()) result.push_back(item.AsFloat());
    return result;
}

std::vector<std::string> SceneNode::GetStrings(std::string_view key) const {
    std::vector<std::string> result;
    if (!Has(key)) return result;
    for (const SceneNode& item : Child(key).Items()) result.push_back(item.AsString());
    return result;
}

// Queues the reference written at this node instead of looking it up. Null or an empty string
// means no reference, and then assign is dropped without being called. Otherwise assign runs
// during resolution, so whatever it captures must still exist then.
void SceneNode::DeferHere(std::function<bool(GameObject*, Component*)> assign) const {
    if ((*_value).is_null()) return;
    std::string target = AsString();
    if (target.empty()) return;
    // The owner is the object whose components are being read. It later decides whether the
    // reference belongs to a template that is about to be cloned.
    _context->pending.push_back(
        SceneLoadContext::PendingRef{_context->currentOwner, _context->sourceName, target, *this, std::move(assign)});
}

bool SceneNode::AsBool() const {
    if (!(*_value).is_boolean()) Fail("expected true or false, found " + Describe(*_value));
    return (*_value).get<bool>();
}

double SceneNode::AsDouble() const {
    if (!(*_value).is_number()) Fail("expected a number, found " + Describe(*_value));
    return (*_value).get<double>();
}

glm::vec2 SceneNode::AsVec2() const {
    const json& v = *_value;
    if (v.is_number()) return glm::vec2(v.get<float>());
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        Fail("expected [x, y], found " + Describe(v));
    return glm::vec2(v[0].get<float>(), v[1].get<float>());
}

glm::quat SceneNode::AsRotation() const {
    // The file gives Euler angles in degrees and glm expects radians: [0, 90, 0] becomes (0,
    // 1.5708, 0) before the conversion to a quaternion.
    return glm::quat(glm::radians(AsVec3()));
}

// ---------------------------------------------------------------- field lists

void AsColor::Read(const SceneNode& node, glm::vec3& out) {
    // The alpha is read and checked like the rest of the colour, then dropped.
    out = glm::vec3(node.AsColor());
}

namespace Detail {

// The type of the field picks the overload. The key goes unused in this group because the node
// already carries its path for errors.
void ReadValue(const SceneNode& node, const char*, bool& out) {
    out = node.AsBool();
}
void ReadValue(const SceneNode& node, const char*, int& out) {
    out = node.AsInt();
}
void ReadValue(const SceneNode& node, const char*, unsigned& out) {
    // The parser marks whole numbers from 0 up as unsigned, so this one test refuses -1 as well as
    // 1.5.
    if (!node.Json().is_number_unsigned()) node.Fail("expected a whole number from 0, found " + Describe(node.Json()));
    out = node.Json().get<unsigned>();
}
void ReadValue(const SceneNode& node, const char*, float& out) {
    out = node.AsFloat();
}
void ReadValue(const SceneNode& node, const char*, double& out) {
    out = node.AsDouble();
}
void ReadValue(const SceneNode& node, const char*, std::string& out) {
    out = node.AsString();
}
void ReadValue(const SceneNode& node, const char*, glm::vec2& out) {
    out = node.AsVec2();
}
void ReadValue(const SceneNode& node, const char*, glm::vec3& out) {
    out = node.AsVec3();
}
// Four components are read as a colour, so a hex string is accepted and a three-number array gets
// alpha 1.
void ReadValue(const SceneNode& node, const char*, glm::vec4& out) {
    out = node.AsColor();
}
void ReadValue(const SceneNode& node, const char*, glm::quat& out) {
    out = node.AsRotation();
}

// Accepts either the number or the name of a value; names and values are parallel arrays of count
// entries. With the names Box and Sphere and the values 0 and 4, both "sphere" and 4 give 4, while
// 1 fails: a number is compared with the values and is not taken as a position.
int ReadEnum(const SceneNode& node, const char* key, const char* const* names, const int* values, size_t count) {
    std::string known;
    for (size_t i = 0; i < count; ++i) known += (i ? ", " : "") + std::string(names[i]);
    if (node.Json().is_number_integer()) {
        const int number = node.AsInt();
        for (size_t i = 0; i < count; ++i)
            if (values[i] == number) return number;
        node.Fail(std::string(key) + " must be one of " + known + ", not " + std::to_string(number));
    }
    const std::string text = node.AsString();
    auto lower = [](std::string s) {
        // The cast matters: std::tolower is undefined for a negative char, which bytes beyond
        // ASCII can be.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (size_t i = 0; i < count; ++i)
        if (lower(text) == lower(names[i])) return values[i];
    node.Fail(std::string(key) + " must be one of " + known + ", not \"" + text + "\"");
}

// Each test is written as a negated comparison so that NaN, which compares false with everything,
// fails every bound. Zero fails Positive but passes NotNegative, and Between includes both ends.
void CheckBound(const SceneNode& node, const char* key, double value, const BoundArg& bound) {
    const std::string name(key);
    switch (bound.kind) {
        case BoundArg::Kind::Positive:
            if (!(value > 0)) node.Fail(name + " must be positive");
            break;
        case BoundArg::Kind::Above:
            if (!(value > bound.low)) node.Fail(name + " must be above " + DescribeNumber(bound.low));
            break;
        case BoundArg::Kind::AtLeast:
            if (!(value >= bound.low)) node.Fail(name + " must be at least " + DescribeNumber(bound.low));
            break;
        case BoundArg::Kind::NotNegative:
            if (!(value >= 0)) node.Fail(name + " must not be negative");
            break;
        case BoundArg::Kind::Between:
            if (!(value >= bound.low && value <= bound.high))
                node.Fail(name + " must be between " + DescribeNumber(bound.low) + " and " +
                          DescribeNumber(bound.high));
            break;
    }
}

void ExpectObject(const SceneNode& node) {
    // Find treats a value that is not an object as having no members, so without this check a
    // string in place of an object would quietly read as absent fields.
    if (!node.Json().is_object()) node.Fail("expected an object, found " + Describe(node.Json()));
}

}  // namespace Detail

// ---------------------------------------------------------------- registry

void ComponentRegistry::Register(const std::string& typeName, std::type_index type, ComponentLoader loader) {
    // Keeps names and types one to one. A name taken by another type, or a type known under
    // another name, is logged and ignored, leaving the earlier entry in force. Registering the
    // same pair again replaces its loader.
    auto named = Registry().find(typeName);
    if (named != Registry().end() && named->second.type != type) {
        Log::Error("ComponentRegistry: \"" + typeName +
                   "\" is already the name of another component type; a second type is not registered under it");
        return;
    }
    auto known = NamesByType().find(type);
    if (known != NamesByType().end() && known->second != typeName) {
        Log::Error("ComponentRegistry: the component type registered as \"" + known->second +
                   "\" is not registered again as \"" + typeName + "\"");
        return;
    }
    // operator[] would need a default-constructed RegisteredType, which std::type_index does not
    // allow.
    Registry().insert_or_assign(typeName, RegisteredType{type, std::move(loader)});
    NamesByType()[type] = typeName;
}

const ComponentLoader* ComponentRegistry::Find(const std::string& typeName) {
    auto it = Registry().find(typeName);
    // The pointer stays valid while other types are registered, because a std::map does not move
    // its entries.
    return it == Registry().end() ? nullptr : &it->second.loader;
}

const std::string& ComponentRegistry::NameOf(std::type_index type) {
    // Gives an unknown type an empty name that can still be returned by reference.
    static const std::string none;
    auto it = NamesByType().find(type);
    return it == NamesByType().end() ? none : it->second;
}

std::vector<std::string> ComponentRegistry::TypeNames() {
    std::vector<std::string> names;
    // The names come out sorted, since the registry is an ordered map.
    for (auto& [name, loader] : Registry()) names.push_back(name);
    return names;
}

// ---------------------------------------------------------------- loading

namespace {

struct Loader {
    Engine& engine;
    SceneLoadContext& context;
    // The wanted state of each object that Build switched off, in build order, so a parent stands
    // before its children. LoadSceneText depends on that order.
    std::vector<std::pair<GameObject*, bool>> activeFlags;
    // Templates that have been placed in this load. A reference still pending inside one of them
    // afterwards is an error, as the copy was made without it.
    std::unordered_set<const GameObject*> resolvedTemplates;

    // Sets just the members that are written. A copy of a template therefore keeps the template's
    // rotation when the file gives a position alone.
    void ApplyPlacement(GameObject& object, const SceneNode& node) {
        Transform& t = object.GetTransform();
        if (node.Has("position")) t.SetLocalPosition(node.GetVec3("position"));
        if (node.Has("rotation")) t.SetLocalEulerAngles(node.GetVec3("rotation"));
        if (node.Has("scale")) t.SetLocalScale(node.GetVec3("scale"));
    }

    // Creates one object and, by recursion, everything below it. The depth of that recursion is
    // bounded by CheckObjectDepth, which has to run before the first call.
    GameObject& Build(const SceneNode& node, Transform* parent, bool isTemplate) {
        if (!node.Json().is_object()) node.Fail("expected an object description");
        std::string name = node.GetString("name", "GameObject");
        GameObject* objectPtr = nullptr;
        if (node.Has("template")) {
            std::string templateName = node.GetString("template");
            GameObject* original = context.FindObject(templateName);
            // FindObject looks among ordinary objects as well, so a hit that is not a template
            // does not count, and the engine's own templates are tried next.
            if (!original || !original->IsTemplate()) original = engine.FindTemplate(templateName);
            if (!original) node.Child("template").Fail("no template named \"" + templateName + "\"");
            // A template of this very file still has its references pending: they are set before
            // it is cloned, so the clone gets them too.
            ResolveReferencesHeldBy(*original);
            objectPtr = &engine.Instantiate(*original, parent);
            // Runs before this description adds components or children of its own, while the copy
            // can still be matched with its template position by position.
            NoteClonedComponents(*original, *objectPtr);
            // Without a written name the copy keeps the one Instantiate gave it; the default
            // "GameObject" held in name must not replace it.
            if (node.Has("name")) objectPtr->SetName(name);
        } else if (isTemplate && !parent) {
            // Just the top object of a template is made as a template; the objects below it are
            // created under their parent in the ordinary way.
            objectPtr = &engine.CreateTemplate(name);
        } else {
            objectPtr = &engine.CreateObject(name, parent);
        }
        GameObject& object = *objectPtr;
        bool active = node.GetBool("active", true);
        if (!isTemplate && !node.Has("template")) {
            // Inactive until the whole file is read, so Awake sees resolved references.
            activeFlags.emplace_back(&object, active);
            object.SetActive(false);
        } else {
            // Parts of templates and fresh copies take their flag at once and are not listed in
            // activeFlags.
            object.SetActive(active);
        }
        if (node.Has("tag")) object.SetTag(node.GetString("tag"));
        if (node.Has("id")) {
            std::string id = node.GetString("id");
            // emplace leaves an existing entry alone and reports it, so the first holder of an id
            // is not replaced before the error is thrown.
            if (!context.byId.emplace(id, &object).second) node.Child("id").Fail("the id \"" + id + "\" is used twice");
        }
        ApplyPlacement(object, node);
        if (node.Has("components")) {
            // Children set this to themselves, so they must be built after this object's
            // components have been read; otherwise references would be queued under the wrong
            // owner.
            context.currentOwner = &object;
            for (const SceneNode& componentNode : node.Child("components").Items()) {
                std::string type = componentNode.GetString("type");
                const ComponentLoader* loader = ComponentRegistry::Find(type);
                if (!loader) componentNode.Child("type").Fail("unknown component type \"" + type + "\"");
                // The loader attaches the component to the object and returns it, so that it can
                // be noted under the type name used in the file.
                Component& component = (*loader)(object, componentNode);
                context.componentsByObject[&object].emplace_back(type, &component);
            }
        }
        if (node.Has("children"))
            for (const SceneNode& childNode : node.Child("children").Items())
                Build(childNode, &object.GetTransform(), isTemplate);
        return object;
    }

    // A copy of a template read in this load keeps the template's component names, so the file
    // can refer to the copy's components by type ("Site/Table:TableBuildingProccess") as it can
    // to those of an object written out in full.
    void NoteClonedComponents(const GameObject& original, const GameObject& clone) {
        auto known = context.componentsByObject.find(&original);
        if (known != context.componentsByObject.end()) {
            // Gathered in a local list first, because adding the clone's entry can rehash the map
            // and invalidate known.
            std::vector<std::pair<std::string, Component*>> named;
            for (const auto& [type, component] : known->second) {
                const auto& originals = original.Components();
                // Original and clone are matched by position: the third component of one stands
                // for the third of the other. The second bound ends the loop if the clone has
                // fewer.
                for (size_t i = 0; i < originals.size() && i < clone.Components().size(); ++i)
                    if (originals[i].get() == component) named.emplace_back(type, clone.Components()[i].get());
            }
            context.componentsByObject[&clone] = std::move(named);
        }
        // The children are walked in pairs even when this object itself has no noted components,
        // since those further down may have some.
        const auto& originalChildren = original.GetTransform().Children();
        const auto& cloneChildren = clone.GetTransform().Children();
        for (size_t i = 0; i < originalChildren.size() && i < cloneChildren.size(); ++i)
            NoteClonedComponents(originalChildren[i]->GetGameObject(), cloneChildren[i]->GetGameObject());
    }

    // Sets one pending reference; false (and nothing set) when its object does not exist (yet)
    // and mustExist is false.
    bool Resolve(SceneLoadContext::PendingRef& ref, bool mustExist) {
        std::string objectPath = ref.target;
        std::string typeName;
        // "Site/Table:Door" splits into the path "Site/Table" and the component type "Door". The
        // last colon is the one that counts.
        size_t colon = objectPath.rfind(':');
        if (colon != std::string::npos) {
            typeName = objectPath.substr(colon + 1);
            objectPath = objectPath.substr(0, colon);
        }
        GameObject* object = context.FindObject(objectPath);
        // Objects of this load come first; the engine's search then lets a file refer to what was
        // there before.
        if (!object) object = engine.Find(objectPath);
        if (!object) {
            if (!mustExist) return false;
            throw SceneError(ref.source + ": " + ref.node.Path() + ": no object \"" + objectPath + "\"");
        }
        Component* component = nullptr;
        if (!typeName.empty()) {
            // The first component noted under the name wins. An object that this load did not
            // build has no noted names, so it can be referred to as an object but not by component
            // type.
            for (auto& [type, c] : context.componentsByObject[object])
                if (type == typeName) {
                    component = c;
                    break;
                }
            if (!component)
                throw SceneError(ref.source + ": " + ref.node.Path() + ": \"" + objectPath + "\" has no " + typeName);
        }
        // A wrong kind of target is an error even when mustExist is false: waiting longer would
        // not change what the target is.
        if (!ref.assign(object, component))
            throw SceneError(ref.source + ": " + ref.node.Path() + ": \"" + ref.target +
                             "\" is not the kind of object this reference needs");
        return true;
    }

    // Walks up from the object; the root counts as within itself, and a null object is within
    // nothing.
    static bool IsWithin(const GameObject* object, const GameObject& root) {
        for (const Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
            if (t == &root.GetTransform()) return true;
        return false;
    }

    // Resolves the pending references held by root's hierarchy whose objects exist by now; the
    // others stay pending for the end of the load. Once per template: all its references were
    // read with it.
    void ResolveReferencesHeldBy(const GameObject& root) {
        // insert reports false for a template already handled, so placing it a second time returns
        // here.
        if (!resolvedTemplates.insert(&root).second) return;
        auto& pending = context.pending;
        size_t kept = 0;
        // Filters the list in place. If the second of three references is resolved, the third
        // moves into its slot, kept ends at 2 and the tail is erased. The order of those left is
        // unchanged.
        for (size_t i = 0; i < pending.size(); ++i) {
            if (IsWithin(pending[i].owner, root) && Resolve(pending[i], false)) continue;
            // An entry already in its place is skipped, because moving a string onto itself can
            // lose its contents.
            if (kept != i) pending[kept] = std::move(pending[i]);
            ++kept;
        }
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(kept), pending.end());
    }

    // The template, already cloned in this load, whose hierarchy holds object; none if there is none.
    const GameObject* ClonedTemplateHolding(const GameObject* object) const {
        for (const Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
            if (resolvedTemplates.count(&t->GetGameObject())) return &t->GetGameObject();
        return nullptr;
    }

    void ResolveReferences() {
        // By now every object exists, so a missing target is final. A reference left inside a
        // template that was already placed is refused even if its target has turned up: setting it
        // would fix the template and leave the earlier copy without it.
        for (auto& ref : context.pending) {
            const GameObject* cloned = ClonedTemplateHolding(ref.owner);
            if (cloned)
                throw SceneError(ref.source + ": " + ref.node.Path() + ": \"" + ref.target +
                                 "\" is built after the template \"" + cloned->Name() +
                                 "\" was first placed, so that copy would miss it");
            Resolve(ref, true);
        }
        context.pending.clear();
    }
};

}  // namespace

namespace {

constexpr int kMaxIncludeDepth = 8;

// Larger than any scene the game has by a wide margin.
constexpr std::uintmax_t kMaxSceneFileBytes = std::uintmax_t{64} << 20;

// Only a regular file of sane size is read: a name such as "/dev/zero" or a pipe would otherwise
// be read without end or wait forever. `why` says what kept a file from being read.
std::string ReadWholeFile(const std::string& path, bool& ok, std::string* why = nullptr) {
    // Cleared first, so each early return below reports failure without further work.
    ok = false;
    std::error_code error;
    // The overloads taking an error_code report failure through it and do not throw, which leaves
    // the wording of the error to the caller.
    if (!std::filesystem::is_regular_file(path, error)) {
        if (why) *why = std::filesystem::exists(path, error) ? "not a regular file" : "no such file";
        return {};
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxSceneFileBytes) {
        if (why) *why = error ? error.message() : std::to_string(size) + " bytes, larger than any scene";
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (why) *why = "cannot be opened";
        return {};
    }
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // The file may have become shorter since its size was taken; what was not read is cut off so
    // that no zero bytes reach the parser.
    text.resize(static_cast<size_t>(in.gcount()));
    // Reaching the end early sets the fail and eof bits but not the bad bit, so a short read still
    // counts as a success.
    ok = !in.bad();
    if (!ok && why) *why = "cannot be read";
    return text;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // Keeps the slash, so an include's name can be appended directly: "scenes/main.json" gives
    // "scenes/", and a bare file name gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path of the value the JSON parser is reading ("objects[2].position[1]"), kept from its
// callback's events.
class ParsePath {
public:
    // Keeps one level for each open object or array. For {"a": [5, 1e999]} the object and the key
    // "a" are noted, the array starts at index 0, and the 5 moves it to 1. The parser then stops
    // at the second number and Text gives "a[1]".
    void Step(json::parse_event_t event, const json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                _steps.push_back({false, 0, {}});
                break;
            case json::parse_event_t::array_start:
                _steps.push_back({true, 0, {}});
                break;
            case json::parse_event_t::key:
                if (!_steps.empty() && parsed.is_string()) _steps.back().key = parsed.get<std::string>();
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                // Popped before Next: the container that just closed is itself an element of the
                // level around it, and that level's index has to advance.
                if (!_steps.empty()) _steps.pop_back();
                Next();
                break;
            case json::parse_event_t::value:
                Next();
                break;
        }
    }
    std::string Text() const {
        std::string path;
        for (const Level& step : _steps) {
            if (step.array) {
                path += "[" + std::to_string(step.index) + "]";
            } else {
                if (!path.empty()) path += '.';
                path += step.key;
            }
        }
        return path.empty() ? std::string("(top)") : path;
    }

private:
    struct Level {
        bool array;
        size_t index;
        std::string key;
    };
    // A value in an array is done: the next one has the next index.
    void Next() {
        // In an object nothing advances, as the next key simply replaces the last one.
        if (!_steps.empty() && _steps.back().array) ++_steps.back().index;
    }
    std::vector<Level> _steps;
};

// "number out of range: 1e999" from the parser's "number overflow parsing '1e999'".
std::string OutOfRangeText(const std::string& what) {
    const std::string marker = "parsing '";
    const size_t start = what.find(marker);
    const size_t end = start == std::string::npos ? std::string::npos : what.rfind('\'');
    // A message of another shape is passed on whole. The second test covers text whose last quote
    // is the one that belongs to the marker.
    if (end == std::string::npos || end <= start + marker.size()) return "value out of range: " + what;
    return "number out of range: " + what.substr(start + marker.size(), end - start - marker.size());
}

struct DocumentLoader {
    Loader& loader;
    SceneLoadContext& context;
    LoadedScene& result;
    // Held by pointer so that each document stays at its address while the vector grows with
    // further includes.
    std::vector<std::unique_ptr<json>> documents;  // nodes refer into them until the load ends
    std::vector<std::string> stack;                // files being read, for include cycles

    // Objects are built (and later activated, cloned and destroyed) recursively, so their depth is
    // bounded; the whole file is measured before anything of it is built. Walked with a stack of
    // its own, as the depth is not known to be sane yet.
    void CheckObjectDepth(const json& doc) {
        for (const char* list : {"templates", "objects"}) {
            auto roots = doc.find(list);
            if (roots == doc.end() || !roots->is_array()) continue;
            for (size_t i = 0; i < roots->size(); ++i) {
                // Each root starts at level 1 and a child is one more than its parent. An object
                // exactly at the limit passes and the next level down fails.
                std::vector<std::pair<const json*, int>> open{{&(*roots)[i], 1}};
                while (!open.empty()) {
                    auto [object, level] = open.back();
                    open.pop_back();
                    // The error names the root of the branch, not the object that is too deep.
                    if (level > kMaxSceneObjectDepth)
                        SceneNode((*roots)[i], std::string(list) + "[" + std::to_string(i) + "]", context)
                            .Fail("objects nested more than " + std::to_string(kMaxSceneObjectDepth) + " levels deep");
                    // Descriptions of the wrong type are passed over here; Build reports them with
                    // their own path.
                    if (!object->is_object()) continue;
                    auto children = object->find("children");
                    if (children == object->end() || !children->is_array()) continue;
                    for (const json& child : *children) open.emplace_back(&child, level + 1);
                }
            }
        }
    }

    void Load(const std::string& text, const std::string& sourceName) {
        auto document = std::make_unique<json>();
        // Where the parser stands, so that a value it cannot take (a number beyond the double
        // range) is named by its path like any other bad value.
        ParsePath where;
        // Values nested without bound would exhaust the stack wherever they are copied or
        // printed: the parser stops at the first one too deep.
        auto watch = [&sourceName, &where](int depth, json::parse_event_t event, json& parsed) {
            // Thrown from inside the callback because returning false would merely drop the value
            // and go on parsing.
            if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
                depth >= kMaxSceneValueDepth)
                throw SceneError(sourceName + ": values nested more than " + std::to_string(kMaxSceneValueDepth) +
                                 " levels deep");
            where.Step(event, parsed);
            return true;
        };
        try {
            *document = json::parse(text, watch);
        } catch (const json::parse_error& e) {
            throw SceneError(sourceName + ": not valid JSON: " + e.what());
        } catch (const json::out_of_range& e) {
            throw SceneError(sourceName + ": " + where.Text() + ": " + OutOfRangeText(e.what()));
        }
        const json& doc = *document;
        // Moves the pointer, not the document, so doc stays valid through the rest of the load.
        documents.push_back(std::move(document));
        context.sourceName = sourceName;
        SceneNode top(doc, "", context);
        // Has answers false for anything but an object, so without this check a file holding just
        // an array would load as an empty scene.
        if (!doc.is_object()) top.Fail("expected an object with \"objects\", \"templates\" and \"settings\"");
        CheckObjectDepth(doc);
        // From here to the pop at the end the file counts as open, which the cycle check of the
        // files it includes relies on.
        stack.push_back(sourceName);
        // Included files come first, so this file's references can reach what they hold and its
        // settings override theirs.
        if (top.Has("include")) {
            std::vector<SceneNode> items = top.Child("include").Items();
            for (const SceneNode& item : items) {
                // An include is looked up from the folder of the file that names it, not from the
                // working directory.
                std::string path = FolderOf(sourceName) + item.AsString();
                // Compares with files still open, so reading one file from two places in turn is
                // not a cycle. Paths are compared as text; a loop that spells a file differently
                // ends at the depth limit below.
                for (const std::string& open : stack)
                    if (open == path) item.Fail("\"" + path + "\" includes itself");
                // The stack counts the top file too: with a limit of 8, an include written in the
                // eighth open file is refused.
                if (static_cast<int>(stack.size()) >= kMaxIncludeDepth) item.Fail("includes nested too deeply");
                bool ok = false;
                std::string why;
                std::string included = ReadWholeFile(path, ok, &why);
                if (!ok) item.Fail("cannot read \"" + path + "\": " + why);
                Load(included, path);
                // The nested Load left its own name here; without this line later errors in this
                // file would be blamed on the include.
                context.sourceName = sourceName;
            }
        }
        // Templates come before objects so that an object can name any of them. A template can
        // itself use those listed before it.
        if (top.Has("templates"))
            for (const SceneNode& node : top.Child("templates").Items()) {
                GameObject& t = loader.Build(node, nullptr, true);
                // One list serves path lookups during the load, the other is handed to the caller.
                context.templates.push_back(&t);
                result.templates.push_back(&t);
            }
        if (top.Has("objects"))
            for (const SceneNode& node : top.Child("objects").Items()) {
                GameObject& o = loader.Build(node, nullptr, false);
                context.roots.push_back(&o);
                result.roots.push_back(&o);
            }
        if (doc.contains("settings")) {
            if (!doc["settings"].is_object()) top.Child("settings").Fail("expected an object");
            // Merges top-level keys only: if an include has "a": {"x": 1, "y": 2} and this file
            // has "a": {"x": 3}, the result for "a" is {"x": 3}.
            result.settings->update(doc["settings"]);
        }
        stack.pop_back();
    }
};

}  // namespace

LoadedScene LoadSceneText(Engine& engine, const std::string& text, const std::string& sourceName) {
    SceneLoadContext context;
    context.sourceName = sourceName;
    Loader loader{engine, context, {}, {}};
    LoadedScene result;
    result.settings = std::make_shared<json>(json::object());
    // Has to stay in scope until the references are resolved, since the queued nodes point into
    // its JSON documents.
    DocumentLoader documents{loader, context, result, {}, {}};
    documents.Load(text, sourceName);
    loader.ResolveReferences();
    // Children first, so that activating a root wakes its whole subtree at once, in order.
    for (auto it = loader.activeFlags.rbegin(); it != loader.activeFlags.rend(); ++it) {
        GameObject* object = it->first;
        // For a root R with child C and grandchild G, the flags stand as R, C, G and are taken as
        // G, C. Under the inactive R this changes just their own flags; the loop below then
        // switches R on, and a single walk down the tree activates all three.
        if (object->GetTransform().Parent() != nullptr) object->SetActive(it->second);
    }
    for (auto& [object, active] : loader.activeFlags)
        if (object->GetTransform().Parent() == nullptr) object->SetActive(active);
    return result;
}

LoadedScene LoadSceneFile(Engine& engine, const std::string& path) {
    bool ok = false;
    std::string why;
    std::string text = ReadWholeFile(path, ok, &why);
    if (!ok) throw SceneError(path + ": cannot be read: " + why);
    // The path doubles as the source name, so it appears in errors and its folder is where
    // includes are looked up.
    return LoadSceneText(engine, text, path);
}

}  // namespace Platform
