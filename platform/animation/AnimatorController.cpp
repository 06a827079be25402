// Controller files:
// { "parameters":  [ { "name": "idle", "type": "trigger" }, { "name": "moveSpeed", "type": "float", "default": 0 } ],
//   "clips":       [ { "name": "idle", "length": 2.0,
//                      "tracks": [ { "path": "Body/Head", "property": "rotation", "smooth": true,
//                                    "keys": [ [0, x, y, z], [0.5, x, y, z], ... ] } ],
//                      "events": [ { "time": 0.5, "function": "AnimEvent_Ready" } ] } ],
//   "states":      [ { "name": "Idle", "clip": "idle", "loop": true, "speed": 1, "speedParameter": "actionSpeed" } ],
//   "defaultState": "Idle",
//   "transitions": [ { "from": "any", "to": "Idle", "trigger": "idle", "duration": 0.15 },
//                    { "from": "TakeDown", "to": "Idle", "exitTime": 1, "duration": 0.1 } ] }
// Key and event times are normalised (0..1 of the clip's length); rotations are Euler degrees;
// a scale key may give one number for all three axes ([t, s]).
#include "platform/animation/AnimatorController.hpp"

#include "platform/scene/Transform.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace Platform {
namespace {

using Json = nlohmann::json;

// A JSON value with where it is, for messages.
struct Node {
    // Refers into the parsed JSON and to the source name, so both must outlive the node. The path
    // is the node's own copy, which lets a child be used after its parent is gone.
    const Json& value;
    std::string path;
    const std::string& source;

    // Never returns, so the functions below can end in a Fail without a return value. The path in
    // the message reads like clips[0].tracks[1].property; the root, whose path is empty, shows as
    // (top).
    [[noreturn]] void Fail(const std::string& what) const {
        throw AnimationDataError(source + ": " + (path.empty() ? std::string("(top)") : path) + ": " + what);
    }
    // Fails when this value is no object or lacks the key, so callers need no check of their own.
    Node Child(const char* key) const {
        if (!value.is_object() || !value.contains(key)) Fail(std::string("\"") + key + "\" is required");
        return Node{value.at(key), path.empty() ? key : path + "." + key, source};
    }
    bool Has(const char* key) const { return value.is_object() && value.contains(key); }
    std::vector<Node> Items() const {
        if (!value.is_array()) Fail("expected an array");
        std::vector<Node> items;
        for (size_t i = 0; i < value.size(); ++i)
            items.push_back(Node{value[i], path + "[" + std::to_string(i) + "]", source});
        return items;
    }
    float Float() const {
        if (!value.is_number()) Fail("expected a number");
        return value.get<float>();
    }
    bool Bool() const {
        if (!value.is_boolean()) Fail("expected true or false");
        return value.get<bool>();
    }
    std::string String() const {
        if (!value.is_string()) Fail("expected a text");
        return value.get<std::string>();
    }
    // The fallback stands in for an absent key only: a "speed" of null or "2" is present, and
    // fails as no number.
    float Float(const char* key, float fallback) const { return Has(key) ? Child(key).Float() : fallback; }
    bool Bool(const char* key, bool fallback) const { return Has(key) ? Child(key).Bool() : fallback; }
};

AnimationProperty ParseProperty(const Node& node) {
    const std::string name = node.String();
    if (name == "position") return AnimationProperty::Position;
    if (name == "rotation") return AnimationProperty::Rotation;
    if (name == "scale") return AnimationProperty::Scale;
    node.Fail("\"" + name + "\" is not a property (position, rotation or scale)");
}

// Two numbers are accepted for scale alone: [0.5, 2] becomes time 0.5 and value (2, 2, 2), while
// the same pair in a position track fails.
AnimationKey ParseKey(const Node& node, AnimationProperty property) {
    const std::vector<Node> numbers = node.Items();
    AnimationKey key;
    if (numbers.size() == 2 && property == AnimationProperty::Scale) {
        key.time = numbers[0].Float();
        key.value = glm::vec3(numbers[1].Float());
    } else if (numbers.size() == 4) {
        key.time = numbers[0].Float();
        key.value = glm::vec3(numbers[1].Float(), numbers[2].Float(), numbers[3].Float());
    } else {
        node.Fail(property == AnimationProperty::Scale ? "a key is [time, x, y, z] or [time, s]"
                                                       : "a key is [time, x, y, z]");
    }
    if (key.time < 0.0f || key.time > 1.0f) numbers[0].Fail("a key's time is normalised: 0 to 1");
    // The value keeps the authored degrees; sampling a rotation reads only the quaternion.
    if (property == AnimationProperty::Rotation) key.rotation = Transform::EulerToQuat(key.value);
    return key;
}

// Reads one clip and makes sure of a length above 0, at least one key per track, keys in time
// order and events sorted by time. FindSegment counts on the key order when it walks to a time.
// Tracks and events may both be left out.
AnimationClip ParseClip(const Node& node) {
    AnimationClip clip;
    clip.name = node.Child("name").String();
    clip.length = node.Float("length", clip.length);
    if (!(clip.length > 0.0f)) node.Child("length").Fail("a clip's length must be above 0 seconds");
    if (node.Has("tracks"))
        for (const Node& trackNode : node.Child("tracks").Items()) {
            AnimationTrack track;
            track.path = trackNode.Has("path") ? trackNode.Child("path").String() : std::string();
            // Read before the keys, because ParseKey needs the property to choose the key's form
            // and to convert rotations.
            track.property = ParseProperty(trackNode.Child("property"));
            track.smooth = trackNode.Bool("smooth", track.smooth);
            for (const Node& keyNode : trackNode.Child("keys").Items())
                track.keys.push_back(ParseKey(keyNode, track.property));
            if (track.keys.empty()) trackNode.Child("keys").Fail("a track needs at least one key");
            // Equal times are allowed and make a jump: with keys at 0, 0.5, 0.5 and 1, sampling at
            // 0.5 gives the first of the pair, and just after it the blend starts from the second.
            for (size_t i = 1; i < track.keys.size(); ++i)
                if (track.keys[i].time < track.keys[i - 1].time)
                    trackNode.Child("keys").Fail("keys must be in time order");
            clip.tracks.push_back(std::move(track));
        }
    if (node.Has("events"))
        for (const Node& eventNode : node.Child("events").Items()) {
            AnimationEvent event;
            event.time = eventNode.Child("time").Float();
            if (event.time < 0.0f || event.time > 1.0f)
                eventNode.Child("time").Fail("an event's time is normalised: 0 to 1");
            event.function = eventNode.Child("function").String();
            if (event.function.empty()) eventNode.Child("function").Fail("an event names a function");
            clip.events.push_back(std::move(event));
        }
    // Events, unlike keys, may be written in any order. The sort is stable, so two events at 0.5
    // keep their order from the file.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

// Resolves a name to an index while loading, so that a misspelt name or a wrong type fails with
// its place in the file instead of passing on FindParameter's -1.
int RequireParameter(const AnimatorController& controller, const Node& node, AnimatorParameterType type) {
    const std::string name = node.String();
    const int index = controller.FindParameter(name);
    if (index < 0) node.Fail("no parameter named \"" + name + "\"");
    if (controller.parameters[static_cast<size_t>(index)].type != type)
        node.Fail("\"" + name + "\" is not a " + (type == AnimatorParameterType::Float ? "float" : "trigger"));
    return index;
}

int RequireState(const AnimatorController& controller, const Node& node) {
    const std::string name = node.String();
    const int index = controller.FindState(name);
    if (index < 0) node.Fail("no state named \"" + name + "\"");
    return index;
}

}  // namespace

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindClip(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

// Merges the tracks of all clips into one list of parts, in order of first appearance. If clip 0
// rotates Body and ArmL and clip 1 moves ArmL, the parts are Body (rotation) and ArmL (rotation
// and position), and the bindings are {0, rotation}, {1, rotation} for clip 0 and {1, position}
// for clip 1. Animator writes only the properties flagged here.
void AnimatorController::BindParts() {
    parts.clear();
    bindings.clear();
    for (const AnimationClip& clip : clips) {
        std::vector<AnimatorTrackBinding> clipBindings;
        for (const AnimationTrack& track : clip.tracks) {
            int part = -1;
            for (size_t i = 0; i < parts.size(); ++i)
                if (parts[i].path == track.path) part = static_cast<int>(i);
            if (part < 0) {
                part = static_cast<int>(parts.size());
                parts.push_back(Part{track.path});
            }
            Part& bound = parts[static_cast<size_t>(part)];
            if (track.property == AnimationProperty::Position) bound.position = true;
            if (track.property == AnimationProperty::Rotation) bound.rotation = true;
            if (track.property == AnimationProperty::Scale) bound.scale = true;
            clipBindings.push_back(AnimatorTrackBinding{part, track.property});
        }
        // Added for a clip without tracks as well, so that bindings[i] belongs to clips[i].
        bindings.push_back(std::move(clipBindings));
    }
}

// Builds the controller in the order the names depend on each other: parameters and clips, then
// the states that use them, then the transitions between states. Names become indices on the way,
// so these lists must not be reordered afterwards. An error throws, and the half-built controller
// is dropped.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const nlohmann::json& json,
                                                                    const std::string& source) {
    auto controller = std::make_shared<AnimatorController>();
    const Node root{json, "", source};
    if (!json.is_object()) root.Fail("an animation controller is a JSON object");

    if (root.Has("parameters"))
        for (const Node& node : root.Child("parameters").Items()) {
            AnimatorParameter parameter;
            parameter.name = node.Child("name").String();
            // Names must be unique: a search returns the first match, so a second entry could not
            // be reached by name.
            if (controller->FindParameter(parameter.name) >= 0)
                node.Child("name").Fail("the parameter \"" + parameter.name + "\" is declared twice");
            const Node typeNode = node.Child("type");
            const std::string type = typeNode.String();
            if (type == "trigger")
                parameter.type = AnimatorParameterType::Trigger;
            else if (type == "float")
                parameter.type = AnimatorParameterType::Float;
            else
                typeNode.Fail("\"" + type + "\" is not a parameter type (trigger or float)");
            parameter.defaultValue = node.Float("default", 0.0f);
            controller->parameters.push_back(std::move(parameter));
        }

    for (const Node& node : root.Child("clips").Items()) {
        AnimationClip clip = ParseClip(node);
        if (controller->FindClip(clip.name) >= 0)
            node.Child("name").Fail("the clip \"" + clip.name + "\" is declared twice");
        controller->clips.push_back(std::move(clip));
    }

    for (const Node& node : root.Child("states").Items()) {
        AnimatorStateInfo state;
        state.name = node.Child("name").String();
        if (controller->FindState(state.name) >= 0)
            node.Child("name").Fail("the state \"" + state.name + "\" is declared twice");
        const Node clipNode = node.Child("clip");
        state.clip = controller->FindClip(clipNode.String());
        if (state.clip < 0) clipNode.Fail("no clip named \"" + clipNode.String() + "\"");
        state.loop = node.Bool("loop", state.loop);
        state.speed = node.Float("speed", state.speed);
        if (state.speed < 0.0f) node.Child("speed").Fail("a state's speed cannot be negative");
        if (node.Has("speedParameter"))
            state.speedParameter =
                RequireParameter(*controller, node.Child("speedParameter"), AnimatorParameterType::Float);
        controller->states.push_back(std::move(state));
    }
    // An empty array is refused because the default index 0 below, used when no default state is
    // named, would point at nothing.
    if (controller->states.empty()) root.Child("states").Fail("a controller needs at least one state");
    controller->defaultState = root.Has("defaultState") ? RequireState(*controller, root.Child("defaultState")) : 0;

    if (root.Has("transitions"))
        for (const Node& node : root.Child("transitions").Items()) {
            AnimatorTransition transition;
            const Node fromNode = node.Child("from");
            // -1 stands for any state. The word is tested first, so a state called "any" cannot be
            // named as a source.
            transition.from = fromNode.String() == "any" ? -1 : RequireState(*controller, fromNode);
            transition.to = RequireState(*controller, node.Child("to"));
            if (node.Has("trigger"))
                transition.trigger =
                    RequireParameter(*controller, node.Child("trigger"), AnimatorParameterType::Trigger);
            transition.exitTime = node.Float("exitTime", -1.0f);
            // -1 marks a transition without an exit time, so a written negative is refused; 0 is a
            // real exit time.
            if (node.Has("exitTime") && transition.exitTime < 0.0f)
                node.Child("exitTime").Fail("an exit time cannot be negative");
            if (transition.trigger < 0 && transition.exitTime < 0.0f)
                node.Fail("a transition needs a trigger, an exit time or both");
            // An exit time alone is enough for a named source, but not here.
            if (transition.from < 0 && transition.trigger < 0) node.Fail("a transition from any state needs a trigger");
            transition.duration = node.Float("duration", transition.duration);
            if (transition.duration < 0.0f) node.Child("duration").Fail("a cross-fade cannot be negative");
            transition.canTransitionToSelf = node.Bool("canTransitionToSelf", false);
            controller->transitions.push_back(transition);
        }

    // Marks the states that some transition leaves by exit time, 0 included. An any-state
    // transition has no single source and sets no flag, even with an exit time.
    for (const AnimatorTransition& transition : controller->transitions)
        if (transition.exitTime >= 0.0f && transition.from >= 0)
            controller->states[static_cast<size_t>(transition.from)].hasExitTime = true;
    // Any-state transitions are looked at first; keep the authored order within each group.
    std::stable_partition(controller->transitions.begin(), controller->transitions.end(),
                          [](const AnimatorTransition& t) { return t.from < 0; });
    // Needs the final clip list, since parts and bindings are derived from it.
    controller->BindParts();
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::ParseText(const std::string& text,
                                                                        const std::string& source) {
    // With exceptions turned off, bad text gives a discarded value, which becomes an
    // AnimationDataError here, the type that ControllerSource::Read catches.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) throw AnimationDataError(source + ": not valid JSON");
    return Parse(json, source);
}

// Hands the same controller to every caller that names the same file; the playing state lives in
// each animator's own AnimatorPlayback. The cache keeps a reference, so a loaded controller stays
// in memory and later changes to its file are not picked up. A failed load throws before anything
// is cached, so the next call tries again.
std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(const std::string& path) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    std::error_code error;
    // The cleaned path is the key, so anim/../anim/worker.json and anim/worker.json share one
    // entry. If cleaning fails, the path as given serves.
    std::string key = std::filesystem::weakly_canonical(path, error).string();
    if (error) key = path;
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    std::ifstream file(path, std::ios::binary);
    if (!file) throw AnimationDataError(path + ": the animation file cannot be read");
    std::stringstream text;
    text << file.rdbuf();
    auto controller = ParseText(text.str(), path);
    cache.emplace(key, controller);
    return controller;
}

}  // namespace Platform
