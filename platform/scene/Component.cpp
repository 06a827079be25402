/*
 * Passes a component's calls on to its object and that object's engine. Enabling or disabling is
 * recorded on the component first and then handed to the engine, which makes the life-cycle calls.
 * Routines go to the engine's scheduler, tagged with object and component so they can be stopped
 * by either. The Detail functions turn values into text.
 */
#include "platform/scene/Component.hpp"

#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"

#include <cstdio>
#include <string>

namespace Platform {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

const char* Component::TypeName() const {
    return ComponentRegistry::NameOf(typeid(*this)).c_str();
}

const std::string& Component::Name() const {
    return _gameObject->Name();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _gameObject && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Written before the engine is called, since ActivateComponent reads it to decide on OnEnable
    // and Start.
    _enabled = enabled;
    if (_gameObject) _gameObject->GetEngine().NoteSceneChange(*_gameObject);
    if (!_gameObject || !_gameObject->_inScene || !_gameObject->ActiveInHierarchy() || _destroyed) return;
    Engine& engine = _gameObject->GetEngine();
    if (enabled)
        engine.ActivateComponent(*this);
    else
        engine.DeactivateComponent(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    Engine& engine = _gameObject->GetEngine();
    // The refused routine is destroyed with the parameter, without having run a line, and the
    // caller gets an empty handle.
    if (!_gameObject->ActiveInHierarchy() || _destroyed) {
        Log::Error("Routine not started: '" + _gameObject->Name() + "' is inactive");
        return {};
    }
    return engine.Routines().Start(std::move(routine), _gameObject, this);
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    _gameObject->GetEngine().Routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    _gameObject->GetEngine().Routines().StopStartedBy(_gameObject, this);
}

}  // namespace Platform

namespace Platform::Detail {

std::string DescribeNumber(double value) {
    char text[32];
    // Six significant digits: 0.5 gives "0.5", 1234567 gives "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string DescribeObject(const Object* object) {
    if (!object) return "(none)";
    if (const auto* gameObject = dynamic_cast<const GameObject*>(object)) return gameObject->Name();
    if (const auto* transform = dynamic_cast<const Transform*>(object)) return transform->GetGameObject().Name();
    if (const auto* component = dynamic_cast<const Component*>(object)) {
        std::string type = component->TypeName();
        return component->Name() + ":" + (type.empty() ? "component" : type);
    }
    return "(object)";
}

std::string DescribeEnum(int value, const char* const* names, const int* values, size_t count) {
    // Where two names share a value the first wins; a value without a name is shown as its number.
    for (size_t i = 0; i < count; ++i)
        if (values[i] == value) return names[i];
    return DescribeNumber(value);
}

}  // namespace Platform::Detail
