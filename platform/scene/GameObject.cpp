/*
 * Keeps an object's components, active state and place among the scene roots in step with the
 * engine. Until _inScene is set, a component or flag is just stored on the object; afterwards the
 * engine is told as well. SetActive and OnParentChanged both end in UpdateActiveInHierarchy, which
 * carries the effective state down the tree.
 */
#include "platform/scene/GameObject.hpp"

#include "platform/scene/Engine.hpp"

namespace Platform {

GameObject::GameObject(Engine& engine, std::string name)
    : _engine(&engine), _name(std::move(name)), _transform(*this), _treeVersion(Engine::NextSceneVersion()) {}

GameObject::~GameObject() {
    // A Ref to this object reads as empty before the first component destructor runs.
    Kill();
    // Components go first: their destructors may still look at the object.
    _components.clear();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = this;
    _components.push_back(std::move(component));
    if (!_inScene) return;
    _engine->RegisterComponent(c);
    if (_activeInHierarchy) _engine->ActivateComponent(c);
}

void GameObject::SetTag(std::string tag) {
    _tag = std::move(tag);
    _engine->NoteSceneChange(*this);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    _engine->NoteSceneChange(*this);
    if (_inScene) UpdateActiveInHierarchy();
}

void GameObject::UpdateActiveInHierarchy() {
    Transform* parent = _transform.Parent();
    // A child with _activeSelf true under an inactive parent gives false, so switching it on
    // changes nothing visible until the parent follows. An unchanged result ends the walk, since
    // the children depend on this value and their own flags.
    bool active = _activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
    if (active == _activeInHierarchy) return;
    _activeInHierarchy = active;
    _engine->NoteSceneChange(*this);
    _engine->OnActiveChanged(*this, active);
    // Index loop: handlers may add or reparent children.
    for (size_t i = 0; i < _transform.Children().size(); ++i)
        _transform.Children()[i]->GetGameObject().UpdateActiveInHierarchy();
}

void GameObject::OnParentChanged(bool wasRoot) {
    _engine->NoteSceneChange(*this);
    bool isRoot = _transform.Parent() == nullptr;
    // A move from one parent to another leaves the root list alone.
    if (_inScene && wasRoot != isRoot) {
        if (isRoot)
            _engine->_roots.push_back(this);
        else
            _engine->_needsCompact = true;  // dropped from the roots at the end of the frame
    }
    if (_inScene) UpdateActiveInHierarchy();
}

}  // namespace Platform
