/*
 * Owns the scene's objects, templates and services, and drives them frame by frame. Step moves the
 * clocks, then runs input, pending Starts, fixed steps, Update, routines, tweens, LateUpdate,
 * queued destruction and the end-of-frame phases. Handlers may create, destroy or disable objects
 * while a list is being walked, so loops go by index, removed entries are nulled or marked, and
 * Compact drops them once per frame. Destroy merely queues, and Start is put off to
 * RunPendingStarts. Scene and tree versions rise with changes, so a reader can compare numbers to
 * see whether what it worked out still holds.
 */
#include "platform/scene/Engine.hpp"

#include "platform/core/Log.hpp"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace Platform {
namespace {

Engine*& CurrentEngine() {
    static Engine* engine = nullptr;
    return engine;
}

}  // namespace

Engine::Engine(EngineSettings settings, std::unique_ptr<Clock> clock) : _settings(settings), _clock(std::move(clock)) {
    if (!_clock) {
        if (_settings.headless)
            _clock = std::make_unique<ManualClock>();
        else
            _clock = std::make_unique<SystemClock>();
    }
    // Engines nest: the newest becomes current and the destructor puts the previous one back. With
    // A made before B, destroying B makes A current again, so they have to be destroyed in reverse
    // order.
    _previous = CurrentEngine();
    CurrentEngine() = this;
    RoutineScheduler::SetCurrent(&_routines);
}

Engine::~Engine() {
    // The shutdown handlers run first, while the scene and the services are still whole.
    Shutdown();
    // Live objects get their OnDisable and OnDestroy, as when a scene is unloaded.
    for (GameObject* root : RootObjects()) Destroy(*root);
    ProcessDestroyQueue();
    _routines.StopAll();
    // The lists forget the destroyed components before they are freed.
    Compact();
    // Objects are freed before the services, so a component's destructor still runs with the
    // services in existence. The services then go from the back, last installed first, an order
    // that clearing the vector would not promise.
    _objects.clear();
    _templates.clear();
    _components.clear();
    _fixedUpdaters.clear();
    _updaters.clear();
    _lateUpdaters.clear();
    _index.Clear();
    _phaseHandlers.clear();
    while (!_services.empty()) _services.pop_back();
    CurrentEngine() = _previous;
    RoutineScheduler::SetCurrent(_previous ? &_previous->_routines : nullptr);
}

Engine& Engine::Current() {
    Engine* engine = CurrentEngine();
    if (!engine) {
        std::fprintf(stderr, "fatal: no engine is running\n");
        std::abort();
    }
    return *engine;
}

Engine* Engine::CurrentOrNull() {
    return CurrentEngine();
}

uint64_t Engine::NextSceneVersion() {
    // One counter for the whole process, so two engines never hand out the same version. The first
    // number is 1.
    static uint64_t last = 0;
    return ++last;
}

// Stamps the scene and the root above the object with the same new number. The root alone carries
// the tree's version, so noting a change costs a walk up the parents and no visit to the rest of
// the tree.
void Engine::NoteSceneChange(GameObject& about) {
    _sceneVersion = NextSceneVersion();
    GameObject* root = &about;
    while (Transform* parent = root->_transform.Parent()) root = &parent->GetGameObject();
    root->_treeVersion = _sceneVersion;
}

// Answers for the whole tree the object hangs in: a change to a sibling or a parent changes the
// result too.
uint64_t Engine::TreeVersion(const GameObject& object) const {
    const GameObject* root = &object;
    while (const Transform* parent = root->_transform.Parent()) root = &parent->GetGameObject();
    // Versions only rise, so the larger one changes whenever either does.
    return std::max(root->_treeVersion, _unplacedVersion);
}

void Engine::Shutdown() {
    if (_shutDown) return;
    // Set before the handlers run, so one that calls Shutdown again returns at once. They are
    // moved to a local list for the same reason: adding a handler meanwhile cannot disturb the
    // loop.
    _shutDown = true;
    auto handlers = std::move(_shutdownHandlers);
    for (auto& handler : handlers) handler();
}

// ---------------------------------------------------------------- services and phases

EngineService& Engine::InstallService(std::type_index type, std::unique_ptr<EngineService> service) {
    assert(_serviceIndex.count(type) == 0 && "service installed twice");
    _services.push_back(std::move(service));
    _serviceIndex[type] = _services.size() - 1;
    return *_services.back();
}

void Engine::MissingService(const char* name) {
    std::fprintf(stderr, "fatal: service %s was used before it was installed\n", name);
    std::abort();
}

Engine::PhaseHandlerId Engine::AddPhaseHandler(FramePhase phase, std::function<void()> handler, int order) {
    PhaseHandler entry{++_nextPhaseHandlerId, phase, order, std::move(handler)};
    // The list stays sorted by phase and then order. upper_bound places a new entry behind its
    // equals, so handlers of equal order run in the order they were added: with orders 0, 0, 5 in
    // a phase, another 0 goes third.
    auto at = std::upper_bound(_phaseHandlers.begin(), _phaseHandlers.end(), entry,
                               [](const PhaseHandler& a, const PhaseHandler& b) {
                                   if (a.phase != b.phase) return a.phase < b.phase;
                                   return a.order < b.order;
                               });
    _phaseHandlers.insert(at, std::move(entry));
    return _nextPhaseHandlerId;
}

void Engine::RemovePhaseHandler(PhaseHandlerId id) {
    // The entry is emptied, not erased, as RunPhase may be walking the list by index; it skips
    // empty ones.
    for (auto& handler : _phaseHandlers)
        if (handler.id == id) handler.handler = nullptr;
}

void Engine::RunPhase(FramePhase phase) {
    for (size_t i = 0; i < _phaseHandlers.size(); ++i) {
        if (_phaseHandlers[i].phase != phase || !_phaseHandlers[i].handler) continue;
        // The copy also keeps the function alive when the handler removes itself, which empties
        // the stored one.
        auto handler = _phaseHandlers[i].handler;  // a handler may add others
        handler();
    }
}

// ---------------------------------------------------------------- frame loop

void Engine::Step(double realDeltaSeconds) {
    // Claimed anew each frame, so that engines stepped by turns each see themselves as current.
    CurrentEngine() = this;
    RoutineScheduler::SetCurrent(&_routines);
    if (realDeltaSeconds < 0) realDeltaSeconds = 0;
    ++_frameCount;
    _clock->OnFrame(realDeltaSeconds);
    // The cap holds back game time but not real time. With a maximum of 0.1, a stall of 0.5 s
    // moves _unscaledTime by 0.5 and _time by 0.1 times the time scale.
    _unscaledDeltaTime = std::min(realDeltaSeconds, _settings.maximumDeltaTime);
    _unscaledTime += realDeltaSeconds;
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _time += _deltaTime;

    RoutineClock& clock = _routines.Clock();
    clock.frame = _frameCount;
    clock.unscaledTime = _unscaledTime;

    RunPhase(FramePhase::Input);
    RunPendingStarts();

    // Game time is paid out in whole fixed steps and the rest is carried over: a frame of 0.05
    // with steps of 0.02 runs two and keeps 0.01. The 1e-9 lets a step through that rounding left
    // a hair short. fixedDeltaTime has to be above zero for the loop to end.
    _fixedAccumulator += _deltaTime;
    const double fixed = _settings.fixedDeltaTime;
    while (_fixedAccumulator + 1e-9 >= fixed) {
        _fixedAccumulator -= fixed;
        _fixedTime += fixed;
        _inFixedStep = true;
        // Within a fixed step routines read fixed time; the frame's own time is put back after the
        // loop.
        clock.time = _fixedTime;
        for (size_t i = 0; i < _fixedUpdaters.size(); ++i) {
            Component* c = _fixedUpdaters[i];
            if (c && c->_started && c->IsActiveAndEnabled()) c->FixedUpdate();
        }
        RunPhase(FramePhase::Physics);
        // Counted before the routines are resumed, so those waiting for a fixed step see that one
        // has passed.
        ++clock.fixedStep;
        _routines.ResumeFixedStep();
        _inFixedStep = false;
    }
    clock.time = _time;

    // Components activated by input or by a fixed step get their Start here and so join this
    // frame's Update.
    RunPendingStarts();
    // Components that join during the loop lie beyond this count and wait for the next frame,
    // after their Start.
    const size_t count = _updaters.size();
    for (size_t i = 0; i < count && i < _updaters.size(); ++i) {
        Component* c = _updaters[i];
        if (c && c->_started && c->IsActiveAndEnabled()) c->Update();
    }
    // Routines and tweens run between Update and LateUpdate, so LateUpdate sees where they have
    // moved things.
    _routines.ResumeFrame();
    RunPhase(FramePhase::Tweens);
    for (size_t i = 0; i < _lateUpdaters.size(); ++i) {
        Component* c = _lateUpdaters[i];
        if (c && c->_started && c->IsActiveAndEnabled()) c->LateUpdate();
    }

    // Timed destructions whose moment has come join this frame's queue.
    for (size_t i = 0; i < _timedDestroys.size();) {
        // The moment is in scaled time, so a time scale of 0 holds the destruction back. After an
        // erase the next entry slides into place i, hence no increment.
        if (_time + 1e-9 >= _timedDestroys[i].at) {
            PendingDestroy pending = std::move(_timedDestroys[i]);
            _timedDestroys.erase(_timedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
            if (pending.object) _destroyQueue.push_back(pending.object);
            if (pending.component) _componentDestroyQueue.push_back(pending.component);
        } else {
            ++i;
        }
    }
    // Done before EndOfFrame and Draw, so their handlers no longer meet the objects destroyed this
    // frame.
    ProcessDestroyQueue();
    Compact();
    RunPhase(FramePhase::EndOfFrame);
    if (_drawing) RunPhase(FramePhase::Draw);
}

void Engine::RunPendingStarts() {
    // A Start may activate further components; they land in the emptied queue and are started by
    // the next round, within this same call.
    while (!_pendingStart.empty()) {
        std::vector<Ref<Component>> pending = std::move(_pendingStart);
        _pendingStart.clear();
        for (auto& ref : pending) {
            Component* c = ref.Get();
            // An entry that is inactive by now is dropped, not kept: ActivateComponent queues it
            // again when it comes back. Enabling, disabling and enabling again leaves two entries,
            // and the _started test makes the second do nothing.
            if (!c || c->_started || !c->IsActiveAndEnabled()) continue;
            c->_started = true;
            c->Start();
        }
    }
}

void Engine::SendApplicationPause(bool paused) {
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (c && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

// ---------------------------------------------------------------- objects

GameObject& Engine::NewObject(std::string name, bool isTemplate) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    NoteSceneChange(ref);
    ref._isTemplate = isTemplate;
    if (isTemplate)
        _templates.push_back(std::move(object));
    else
        _objects.push_back(std::move(object));
    return ref;
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    // A child of a template is a template too: it is not marked as in the scene and does not join
    // the roots.
    bool isTemplate = parent && parent->GetGameObject().IsTemplate();
    GameObject& object = NewObject(std::move(name), isTemplate);
    if (isTemplate) {
        object._transform.SetParent(parent, false);
        return object;
    }
    object._inScene = true;
    if (parent) {
        object._transform.SetParent(parent, false);
    } else {
        _roots.push_back(&object);
        object.UpdateActiveInHierarchy();
    }
    return object;
}

GameObject& Engine::CreateTemplate(std::string name) {
    return NewObject(std::move(name), true);
}

void Engine::RegisterComponent(Component& component) {
    _components.push_back(&component);
    // Asked once, on joining: the component enters just the update lists of the calls its type
    // overrides, so the frame loop spends nothing on empty ones.
    const unsigned hooks = component.FrameHooks();
    if (hooks & Component::FixedUpdateHook) _fixedUpdaters.push_back(&component);
    if (hooks & Component::UpdateHook) _updaters.push_back(&component);
    if (hooks & Component::LateUpdateHook) _lateUpdaters.push_back(&component);
    _index.Add(component);
    NoteSceneChange(*component._gameObject);
}

void Engine::UnregisterNow(Component& component) {
    // Slots are nulled and not erased, since a frame loop may be in the middle of these lists. The
    // pointers cannot stay, as the caller frees the component right afterwards.
    for (std::vector<Component*>* list : {&_components, &_fixedUpdaters, &_updaters, &_lateUpdaters})
        std::replace(list->begin(), list->end(), &component, static_cast<Component*>(nullptr));
    _index.Remove(component);
    NoteSceneChange(*component._gameObject);
}

void Engine::ActivateComponent(Component& c) {
    if (c._destroyed) return;
    // Awake does not depend on _enabled: a disabled component on an active object is awoken, but
    // gets no OnEnable and is not queued for Start.
    if (!c._awoken) {
        c._awoken = true;
        c.Awake();
        // Awake may have destroyed the component or switched its object off, in which case
        // OnEnable must not follow.
        if (c._destroyed || !c._gameObject->ActiveInHierarchy()) return;
    }
    if (c._enabled && !c._onEnableCalled) {
        c._onEnableCalled = true;
        c.OnEnable();
    }
    // _enabled is read again because OnEnable may have disabled the component.
    if (c._enabled && !c._started) _pendingStart.emplace_back(&c);
}

void Engine::DeactivateComponent(Component& c) {
    // OnDisable answers an earlier OnEnable, so a component that was never enabled gets none. The
    // flag is cleared first, which keeps a nested call from repeating it.
    if (c._onEnableCalled) {
        c._onEnableCalled = false;
        c.OnDisable();
    }
}

void Engine::OnActiveChanged(GameObject& object, bool active) {
    auto& comps = object._components;
    for (size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (active)
            ActivateComponent(c);
        else
            DeactivateComponent(c);
        // Going on would apply a state that no longer holds, and would stop the routines of an
        // object that is active again.
        if (object._activeInHierarchy != active) return;  // a handler flipped it back
    }
    // Routines run only on active objects.
    if (!active) _routines.StopOwnedBy(&object);
}

// Copies the tree of objects without components, and records original and clone in the context.
// The result is a scene object even when the original is a template. Parent and child are linked
// directly, so nothing is activated while the clone is half built.
GameObject& Engine::CloneHierarchy(const GameObject& original, Detail::CloneContext& context) {
    GameObject& clone = NewObject(original._name, false);
    clone._tag = original._tag;
    clone._layer = original._layer;
    clone._activeSelf = original._activeSelf;
    clone._transform._localPosition = original._transform._localPosition;
    clone._transform._localRotation = original._transform._localRotation;
    clone._transform._localScale = original._transform._localScale;
    context.Map(&original, &clone);
    context.Map(&original._transform, &clone._transform);
    for (Transform* child : original._transform.Children()) {
        GameObject& childClone = CloneHierarchy(child->GetGameObject(), context);
        childClone._transform._parent = &clone._transform;
        clone._transform._children.push_back(&childClone._transform);
    }
    return clone;
}

namespace {

void CollectPairs(const GameObject& source, GameObject& clone,
                  std::vector<std::pair<const GameObject*, GameObject*>>& out) {
    out.emplace_back(&source, &clone);
    const auto& a = source.GetTransform().Children();
    const auto& b = clone.GetTransform().Children();
    // Children are paired by position, which relies on both trees having the same shape. Parents
    // come out before their children.
    for (size_t i = 0; i < a.size(); ++i) CollectPairs(a[i]->GetGameObject(), b[i]->GetGameObject(), out);
}

void MarkInScene(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) MarkInScene(child->GetGameObject(), out);
}

}  // namespace

GameObject& Engine::Instantiate(const GameObject& original, Transform* parent, bool instantiateInWorldSpace) {
    Detail::CloneContext context;
    GameObject& root = CloneHierarchy(original, context);

    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    CollectPairs(original, root, pairs);
    // Every component is cloned and mapped before any reference is redirected, so references
    // between components of the template all find their counterpart.
    std::vector<std::unique_ptr<Component>> clones;
    _lastCloneComponents.clear();
    for (auto& [source, target] : pairs) {
        for (const auto& component : source->_components) {
            if (component->_destroyed) continue;
            clones.push_back(component->CloneComponent());
            // Copied by hand, because a type's field list need not contain "enabled".
            clones.back()->_enabled = component->_enabled;
            context.Map(component.get(), clones.back().get());
            _lastCloneComponents[source].push_back(clones.back().get());
        }
    }
    for (auto& clone : clones) clone->RedirectReferences(context);

    // This pass skips the same destroyed components as the first, which keeps next in step with
    // clones: for A, a destroyed B, and C, clones holds two entries and C takes index 1.
    size_t next = 0;
    for (auto& [source, target] : pairs) {
        for (const auto& component : source->_components) {
            if (component->_destroyed) continue;
            std::unique_ptr<Component> c = std::move(clones[next++]);
            // Set before FieldsSet, so ApplyFields can reach its object. The component itself
            // joins the object's list just after.
            c->_gameObject = target;
            c->FieldsSet();
            target->_components.push_back(std::move(c));
        }
    }

    if (parent) {
        if (instantiateInWorldSpace) {
            // Read from the original and set again once attached, so the clone takes the
            // original's place in the world. Scale is not set again. Without a parent the flag
            // changes nothing.
            glm::vec3 p = original._transform.Position();
            glm::quat r = original._transform.Rotation();
            root._transform.AttachTo(parent);
            root._transform.SetPosition(p);
            root._transform.SetRotation(r);
        } else {
            root._transform.AttachTo(parent);
        }
    }
    // Last, because it activates the clone: Awake then finds the fields set, the references
    // redirected and the parent in place.
    FinishClone(root);
    return root;
}

GameObject& Engine::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
    GameObject& root = Instantiate(original, parent, false);
    // The clone has been activated by now, so its Awake and OnEnable come before this placing; its
    // Start, run from the pending queue, comes after.
    root._transform.SetPosition(position);
    root._transform.SetRotation(rotation);
    return root;
}

void Engine::FinishClone(GameObject& root) {
    std::vector<GameObject*> all;
    // The whole tree is registered before anything is activated, so an Awake can already look up
    // each component of the clone by type.
    MarkInScene(root, all);
    for (GameObject* object : all) {
        object->_inScene = true;
        object->_activeInHierarchy = false;
        for (auto& c : object->_components) RegisterComponent(*c);
    }
    if (!root._transform.Parent()) _roots.push_back(&root);
    // Parents become active (and awake) before their children.
    root.UpdateActiveInHierarchy();
}

void Engine::Destroy(GameObject& object, double delay) {
    if (object._isTemplate) return;
    if (delay > 0) {
        // Falls due by game time: asked at 10 with a delay of 2, it joins the queue of the first
        // frame that reaches 12. The request flag stays unset, so a plain Destroy can still come
        // earlier.
        _timedDestroys.push_back(PendingDestroy{Ref<GameObject>(object), {}, _time + delay});
        return;
    }
    if (object._destroyRequested) return;
    // The object stays alive and active until the queue is processed; further requests are
    // ignored.
    object._destroyRequested = true;
    _destroyQueue.emplace_back(&object);
}

void Engine::Destroy(Component& component, double delay) {
    if (delay > 0) {
        _timedDestroys.push_back(PendingDestroy{{}, Ref<Component>(component), _time + delay});
        return;
    }
    _componentDestroyQueue.emplace_back(&component);
}

void Engine::ProcessDestroyQueue() {
    // Destroying may queue more (OnDestroy handlers destroying others): run until empty.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        // Taken out before the loop, so requests made by handlers go to the emptied queue and wait
        // for the next round instead of growing the list being walked.
        auto components = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
        auto objects = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.Get()) DestroyNow(*o);
    }
}

void Engine::DestroyComponentNow(Component& c) {
    if (c._destroyed) return;
    // A component outside the scene, such as one on a template, goes without OnDisable or
    // OnDestroy.
    if (c._gameObject->_inScene) {
        DeactivateComponent(c);
        if (c._awoken) c.OnDestroy();
    }
    c._destroyed = true;
    // Routines are found by the component's address, so they have to be stopped before it is
    // freed.
    _routines.StopStartedBy(c._gameObject, &c);
    UnregisterNow(c);
    _needsCompact = true;
    auto& comps = c._gameObject->_components;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == &c) {
            // Held here while the list closes up, so the destructor runs after the object's list
            // has let go of it.
            std::unique_ptr<Component> doomed = std::move(*it);
            comps.erase(it);
            break;
        }
}

void Engine::DestroyNow(GameObject& object) {
    NoteSceneChange(object);
    // Children first, as they depend on their parent.
    while (!object._transform._children.empty()) {
        // Each destroyed child detaches itself from this object, which is what ends the loop. The
        // last child goes first.
        GameObject& child = object._transform._children.back()->GetGameObject();
        DestroyNow(child);
    }
    if (object._activeInHierarchy) {
        for (auto& c : object._components) DeactivateComponent(*c);
    }
    for (auto& c : object._components) {
        if (c->_awoken && !c->_destroyed) c->OnDestroy();
        // Marked but not freed: the object keeps its components until Compact, so pointers in the
        // update lists stay readable.
        c->_destroyed = true;
        _index.MarkDestroyed(*c);
    }
    // After OnDestroy, so a routine started by such a handler is stopped as well.
    _routines.StopOwnedBy(&object);
    object._transform.DetachFromParent();
    object.Kill();
    object._inScene = false;
    _needsCompact = true;
    // Again now that it reads as destroyed: the handlers above may have looked at the scene.
    NoteSceneChange(object);
}

void Engine::Compact() {
    if (!_needsCompact) return;
    _needsCompact = false;
    // Before the objects go: the lists still read their components' flags.
    for (std::vector<Component*>* list : {&_components, &_fixedUpdaters, &_updaters, &_lateUpdaters})
        list->erase(
            std::remove_if(list->begin(), list->end(), [](Component* c) { return c == nullptr || c->_destroyed; }),
            list->end());
    _index.Compact();
    std::unordered_set<const GameObject*> seen;
    _roots.erase(std::remove_if(_roots.begin(), _roots.end(),
                                [&seen](GameObject* o) {
                                    // A root that was given a parent stays listed until here, and
                                    // one that became a root again may be listed twice; the first
                                    // entry is kept, so A, B, A becomes A, B. This reads the
                                    // objects and so comes before they are freed.
                                    return !o->IsAlive() || o->_transform.Parent() != nullptr || !seen.insert(o).second;
                                }),
                 _roots.end());
    _objects.erase(std::remove_if(_objects.begin(), _objects.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); }),
                   _objects.end());
}

// Filters as Compact does, since between compactions the list may hold dead, parented or repeated
// entries. The result is a copy, so callers may create or destroy roots while walking it.
std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> result;
    std::unordered_set<const GameObject*> seen;
    for (GameObject* o : _roots)
        if (o->IsAlive() && !o->_transform.Parent() && seen.insert(o).second) result.push_back(o);
    return result;
}

GameObject* Engine::Find(std::string_view name) const {
    // "A/B/C" splits into the root name "A" and the path "B/C" below it. When a root called A
    // lacks that path, the search goes on to the next root of that name.
    size_t slash = name.find('/');
    std::string_view first = name.substr(0, slash);
    for (GameObject* root : RootObjects()) {
        if (root->Name() != first) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->GetTransform().Find(name.substr(slash + 1))) return &t->GetGameObject();
    }
    return nullptr;
}

GameObject* Engine::FindTemplate(std::string_view name) const {
    for (const auto& t : _templates)
        if (!t->GetTransform().Parent() && t->Name() == name) return t.get();
    return nullptr;
}

size_t Engine::ObjectCount() const {
    size_t count = 0;
    // Destroyed objects stay in the list until Compact, so they are left out here; inactive ones
    // count, templates do not.
    for (const auto& o : _objects)
        if (o->IsAlive()) ++count;
    return count;
}

}  // namespace Platform
