#pragma once

#include "platform/routine/RoutineScheduler.hpp"
#include "platform/scene/Clock.hpp"
#include "platform/scene/ComponentIndex.hpp"
#include "platform/scene/GameObject.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Platform {

// Base of the per-engine services (tweens, audio, renderer, preference store, ...). Services are
// created on first use or installed by the application, and destroyed after the scene, in the
// reverse order of their creation.
class EngineService {
public:
    virtual ~EngineService() = default;
};

// The points of a frame where services run, in frame order.
enum class FramePhase {
    Input,       // taps, before anything else
    Physics,     // once per fixed step, after the components' FixedUpdate
    Tweens,      // after Update and the routines
    EndOfFrame,  // after LateUpdate and deferred destruction: commits, background writes
    Draw,        // last
};

struct EngineSettings {
    double fixedDeltaTime = 0.02;
    // A long frame (a breakpoint, a stall) counts as at most this much game time.
    double maximumDeltaTime = 1.0 / 3.0;
    bool headless = true;
};

// The scene, the frame loop and the clocks. One engine is current at a time; the static
// facades (Time, Application, GameObject::Create, Destroy, Instantiate) use it.
//
// Frame order: Input; fixed steps of 0.02 s of scaled time (components' FixedUpdate, Physics,
// routines waiting for the fixed step); Start of new components; Update; routines; Tweens;
// LateUpdate; deferred destruction; EndOfFrame; Draw.
class Engine {
public:
    explicit Engine(EngineSettings settings = {}, std::unique_ptr<Clock> clock = nullptr);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& Current();
    static Engine* CurrentOrNull();

    // ---- frame loop
    // Runs one frame whose real duration is realDeltaSeconds.
    void Step(double realDeltaSeconds);

    // ---- time
    double Time() const { return _time; }
    double DeltaTime() const { return _inFixedStep ? _settings.fixedDeltaTime : _deltaTime; }
    double UnscaledTime() const { return _unscaledTime; }
    double UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    double FixedTime() const { return _fixedTime; }
    double FixedDeltaTime() const { return _settings.fixedDeltaTime; }
    double TimeScale() const { return _timeScale; }
    void SetTimeScale(double scale) { _timeScale = scale < 0 ? 0 : scale; }
    double RealtimeSinceStartup() const { return _unscaledTime; }
    uint64_t FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }
    Clock& GetClock() { return *_clock; }

    // ---- shape of the scene
    // Changes whenever an object or component joins or leaves the scene, an object is activated,
    // deactivated, re-parented, moved among its siblings or re-tagged, or a component enabled or
    // disabled. What is derived from the scene's shape (the main camera) is worked out again only
    // when it differs from the value it was worked out at. Values are unique across the engines
    // of the process, so one never matches another engine's.
    uint64_t SceneVersion() const { return _sceneVersion; }
    // A change of shape of the tree `about` is in (counted in the scene's shape too).
    void NoteSceneChange(GameObject& about);
    // A change of shape whose place is not known: every tree's version rises with it.
    void NoteSceneChange() { _sceneVersion = _unplacedVersion = NextSceneVersion(); }
    // The shape of the tree `object` is in, from its root down: raised by every change above
    // that concerns one of its objects (a subtree moved out or in counts for both trees). What is
    // derived from one tree alone (the interface's layout of its canvases, a control's canvas
    // groups) stays valid while this holds, whatever happens elsewhere in the scene.
    uint64_t TreeVersion(const GameObject& object) const;

    // ---- scene
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // An object outside the live scene that Instantiate clones; never awake, never updated.
    GameObject& CreateTemplate(std::string name);
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool instantiateInWorldSpace = false);
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    template <typename T>
    T& Instantiate(const T& originalComponent, Transform* parent = nullptr) {
        GameObject& clone = Instantiate(originalComponent.GetGameObject(), parent);
        return *FindCloneOf(originalComponent, clone);
    }
    template <typename T>
    T& Instantiate(const T& originalComponent, const glm::vec3& position, const glm::quat& rotation,
                   Transform* parent = nullptr) {
        GameObject& clone = Instantiate(originalComponent.GetGameObject(), position, rotation, parent);
        return *FindCloneOf(originalComponent, clone);
    }

    // Destruction takes effect at the end of the frame (or of the first frame after the delay,
    // in game time); children go with their parent.
    void Destroy(GameObject& object, double delay = 0);
    void Destroy(Component& component, double delay = 0);

    // Root objects of the live scene, in creation order.
    std::vector<GameObject*> RootObjects() const;
    GameObject* Find(std::string_view name) const;  // a root, or a path "root/child/..."
    GameObject* FindTemplate(std::string_view name) const;
    // Components of a type (or derived from it) in the order they joined the scene: active and
    // enabled ones unless includeInactive. Served from a list per type (ComponentIndex), never by
    // testing every component of the scene.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        return FindObjectOfType<T>([](const T&) { return true; }, includeInactive);
    }
    // The first for which accept(const T&) holds.
    template <typename T, typename Predicate,
              typename = std::enable_if_t<std::is_invocable_r_v<bool, Predicate&, const T&>>>
    T* FindObjectOfType(Predicate&& accept, bool includeInactive = false) const {
        for (Component* c : ComponentsOfType<T>())
            if (T* t = Usable<T>(c, includeInactive); t && accept(*t)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> result;
        for (Component* c : ComponentsOfType<T>())
            if (T* t = Usable<T>(c, includeInactive)) result.push_back(t);
        return result;
    }
    size_t ObjectCount() const;

    // ---- routines
    RoutineScheduler& Routines() { return _routines; }

    // ---- services
    template <typename T>
    T& Service() {
        if (T* existing = FindService<T>()) return *existing;
        if constexpr (std::is_constructible_v<T, Engine&>) {
            return static_cast<T&>(InstallService(typeid(T), std::make_unique<T>(*this)));
        } else if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            return static_cast<T&>(InstallService(typeid(T), std::make_unique<T>()));
        } else {
            MissingService(typeid(T).name());
            return *static_cast<T*>(nullptr);
        }
    }
    template <typename T>
    T* FindService() const {
        auto it = _serviceIndex.find(typeid(T));
        return it == _serviceIndex.end() ? nullptr : static_cast<T*>(_services[it->second].get());
    }
    // Installs an implementation under the interface type T (replacing none: install first).
    template <typename T>
    T& SetService(std::unique_ptr<T> service) {
        return static_cast<T&>(InstallService(typeid(T), std::move(service)));
    }

    // ---- frame phases for services
    using PhaseHandlerId = uint64_t;
    PhaseHandlerId AddPhaseHandler(FramePhase phase, std::function<void()> handler, int order = 0);
    void RemovePhaseHandler(PhaseHandlerId id);

    // ---- application
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    // A quit after which the application starts again (another village was chosen to be
    // loaded at the next start).
    void RequestRestart() {
        _quitRequested = true;
        _restartRequested = true;
    }
    bool RestartRequested() const { return _restartRequested; }
    void SendApplicationPause(bool paused);
    bool Headless() const { return _settings.headless; }
    // Frames stepped while drawing is off skip the Draw phase (playing time ahead quickly).
    void SetDrawing(bool drawing) { _drawing = drawing; }
    bool Drawing() const { return _drawing; }
    // Frames stepped to catch up the time the game was closed: nobody plays them, so counters of
    // play time leave them out.
    void SetPlayingTimeAway(bool playing) { _playingTimeAway = playing; }
    bool PlayingTimeAway() const { return _playingTimeAway; }
    // Whether this run's frames are ever shown to anyone (false for a headless run of the game):
    // effects that are only seen, such as particles, keep their clocks but skip their work.
    void SetFramesShown(bool shown) { _framesShown = shown; }
    bool FramesShown() const { return _framesShown; }
    const EngineSettings& Settings() const { return _settings; }
    const std::string& DataPath() const { return _dataPath; }
    void SetDataPath(std::string path) { _dataPath = std::move(path); }
    // Called before the process exits (after the last frame): waits for writers, commits stores.
    void AddShutdownHandler(std::function<void()> handler) { _shutdownHandlers.push_back(std::move(handler)); }
    void Shutdown();

private:
    friend class GameObject;
    friend class Component;

    template <typename T>
    T* FindCloneOf(const T& original, GameObject& clone) {
        // Same position in the same object of the clone's hierarchy.
        const GameObject& source = original.GetGameObject();
        const auto& comps = source.Components();
        size_t index = 0;
        for (; index < comps.size(); ++index)
            if (comps[index].get() == &original) break;
        (void)clone;
        return dynamic_cast<T*>(_lastCloneComponents.at(&source)[index]);
    }

    // The index's list for T: may hold null and destroyed entries, which Usable leaves out.
    template <typename T>
    const std::vector<Component*>& ComponentsOfType() const {
        return _index.List(ComponentIndex::SlotOf<T>(), &ComponentIndex::Matches<T>, _components);
    }
    template <typename T>
    static T* Usable(Component* c, bool includeInactive) {
        if (!c || c->_destroyed || (!includeInactive && !c->IsActiveAndEnabled())) return nullptr;
        // Every entry of T's list is a T; only a T that is no Component needs the cross-cast.
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }

    static uint64_t NextSceneVersion();

    EngineService& InstallService(std::type_index type, std::unique_ptr<EngineService> service);
    [[noreturn]] static void MissingService(const char* name);

    GameObject& NewObject(std::string name, bool isTemplate);
    void RegisterComponent(Component& component);
    // Out of every list at once: the component is freed before the end of the frame.
    void UnregisterNow(Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void OnActiveChanged(GameObject& object, bool active);
    GameObject& CloneHierarchy(const GameObject& original, Detail::CloneContext& context);
    void FinishClone(GameObject& root);
    void RunPendingStarts();
    void RunPhase(FramePhase phase);
    void ProcessDestroyQueue();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void Compact();

    EngineSettings _settings;
    std::unique_ptr<Clock> _clock;
    Engine* _previous = nullptr;

    double _time = 0, _deltaTime = 0, _unscaledTime = 0, _unscaledDeltaTime = 0, _fixedTime = 0;
    double _fixedAccumulator = 0;
    double _timeScale = 1;
    uint64_t _frameCount = 0;
    bool _inFixedStep = false;
    uint64_t _sceneVersion = NextSceneVersion();
    uint64_t _unplacedVersion = _sceneVersion;

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<std::unique_ptr<GameObject>> _templates;
    std::vector<GameObject*> _roots;
    std::vector<Component*> _components;
    // The components whose type has FixedUpdate, Update, LateUpdate, in _components order.
    std::vector<Component*> _fixedUpdaters, _updaters, _lateUpdaters;
    mutable ComponentIndex _index;
    std::vector<Ref<Component>> _pendingStart;
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double at = 0;
    };
    std::vector<PendingDestroy> _timedDestroys;
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<Ref<Component>> _componentDestroyQueue;
    bool _needsCompact = false;
    std::unordered_map<const GameObject*, std::vector<Component*>> _lastCloneComponents;

    RoutineScheduler _routines;

    std::vector<std::unique_ptr<EngineService>> _services;
    std::unordered_map<std::type_index, size_t> _serviceIndex;
    struct PhaseHandler {
        PhaseHandlerId id;
        FramePhase phase;
        int order;
        std::function<void()> handler;
    };
    std::vector<PhaseHandler> _phaseHandlers;
    PhaseHandlerId _nextPhaseHandlerId = 0;

    bool _drawing = true;
    bool _framesShown = true;
    bool _playingTimeAway = false;
    bool _quitRequested = false;
    bool _restartRequested = false;
    bool _shutDown = false;
    std::string _dataPath;
    std::vector<std::function<void()>> _shutdownHandlers;
};

// Static views of the current engine's clocks, as game code reads them.
struct Time {
    static double Seconds() { return Engine::Current().Time(); }
    static float DeltaTime() { return static_cast<float>(Engine::Current().DeltaTime()); }
    static double UnscaledSeconds() { return Engine::Current().UnscaledTime(); }
    static bool PlayingTimeAway() { return Engine::Current().PlayingTimeAway(); }
    static float UnscaledDeltaTime() { return static_cast<float>(Engine::Current().UnscaledDeltaTime()); }
    static float FixedDeltaTime() { return static_cast<float>(Engine::Current().FixedDeltaTime()); }
    static float TimeScale() { return static_cast<float>(Engine::Current().TimeScale()); }
    static void SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
    static double RealtimeSinceStartup() { return Engine::Current().RealtimeSinceStartup(); }
    static uint64_t FrameCount() { return Engine::Current().FrameCount(); }
    static Clock::TimePoint UtcNow() { return Engine::Current().GetClock().UtcNow(); }
    static Clock::TimePoint LocalNow() { return Engine::Current().GetClock().LocalNow(); }
};

struct Application {
    static void Quit() { Engine::Current().RequestQuit(); }
    static const std::string& PersistentDataPath() { return Engine::Current().DataPath(); }
    static bool IsHeadless() { return Engine::Current().Headless(); }
};

inline void Destroy(GameObject& object, double delay = 0) {
    object.GetEngine().Destroy(object, delay);
}
inline void Destroy(Component& component, double delay = 0) {
    component.GetGameObject().GetEngine().Destroy(component, delay);
}
inline GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(original, parent);
}
inline GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent = nullptr) {
    return Engine::Current().Instantiate(original, position, rotation, parent);
}
template <typename T, typename = std::enable_if_t<std::is_base_of_v<Component, T>>>
T& Instantiate(const T& original, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(original, parent);
}
template <typename T, typename = std::enable_if_t<std::is_base_of_v<Component, T>>>
T& Instantiate(const T& original, const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(original, position, rotation, parent);
}

}  // namespace Platform
