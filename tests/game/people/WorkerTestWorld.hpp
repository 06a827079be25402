/*
 * Puts a real PeopleController on a scene object and gives it scripted visual, move, sound and
 * touch modules with fixed timing, most of which record what is asked of them. StartWorld has to
 * run first, because it makes the upgrade manager and the wood template that later helpers hand
 * on. MakeWorker assembles the object and plugs the modules in, and MakeIdleWorker also
 * initialises the controller. The returned Worker keeps pointers to the same modules, so a test
 * can raise their events and read their records. RunInstruction then drives a single instruction
 * on that object without the controller's own loop.
 */
#pragma once

#include "game/buildings/WoodStorage.hpp"
#include "game/people/PeopleController.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/people/WorkerModulePorts.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/types/RandomPositionGetterObject.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "tests/game/buildings/BuildingFixtures.hpp"
#include "tests/game/resources/world/WorldTestScene.hpp"

#include <memory>
#include <string>
#include <vector>

// Scripted worker modules for the instruction tests: a walk takes distance / 5 seconds and ends
// with the worker at its target; every stroke (a work stroke, a take or a give) hits 0.4 s after
// it is awaited and ends 0.4 s later; the body is always ready.
namespace WorkerFixtures {

class ScriptedMove final : public WorkerMovePort {
public:
    explicit ScriptedMove(Platform::Transform& body) : _body(&body) {}
    void Init() override { ++inits; }
    void SetTarget(const Morlun::Types::MoveTargetPoint& target, float targetAvoidance) override {
        targets.push_back(target.MovePosition());
        avoidances.push_back(targetAvoidance);
        _target = target.MovePosition();
        // With no body to measure from, the walk starts at its own target, so its length is 0 and
        // it arrives at once.
        const glm::vec3 from = _body ? _body->Position() : _target;
        // The arrival time is fixed here and not when the path is awaited: 10 units set at second
        // 2 arrive at second 4, and a routine that begins to wait at second 3 waits only one
        // second more.
        _arrival = Platform::Time::Seconds() + glm::length(_target - from) / 5.0;
        ++_move;
    }
    // The body does not travel in between; it stays where it was and jumps to the target on
    // arrival. A test that looks at positions half-way therefore sees the start point.
    Platform::Routine WaitForCompletePath() override {
        // Notes which target this wait belongs to. The loop below reads the shared arrival time,
        // so if SetTarget is called again meanwhile, the older wait also lasts until the newer
        // arrival.
        const int move = _move;
        while (Platform::Time::Seconds() + 1e-6 < _arrival) co_await Platform::NextFrame();
        // A wait whose target has been replaced leaves the body alone; placing it is left to the
        // wait for the newest target. The end event below is raised in both cases.
        if (move == _move && _body) _body->SetPosition(_target);
        OnEndMoveEvent.Invoke();
    }
    Platform::Event<>& OnStartMove() override { return OnStartMoveEvent; }
    Platform::Event<>& OnEndMove() override { return OnEndMoveEvent; }
    Platform::Event<float>& OnChangeSpeed() override { return OnChangeSpeedEvent; }
    Platform::Event<const std::string&>& OnSendMessage() override { return OnSendMessageEvent; }

    // Only the end event is raised by this class itself. The others are there for subscribers, and
    // a test that needs one has to invoke it.
    Platform::Event<> OnStartMoveEvent, OnEndMoveEvent;
    Platform::Event<float> OnChangeSpeedEvent;
    Platform::Event<const std::string&> OnSendMessageEvent;
    std::vector<glm::vec3> targets;
    std::vector<float> avoidances;
    int inits = 0;

private:
    Platform::Ref<Platform::Transform> _body;
    glm::vec3 _target{0.0f};
    double _arrival = 0;
    int _move = 0;
};

// Plays nothing: the animation, tool and state calls are written to one list in the order they
// came, so a test can compare a whole sequence, such as "await tap" followed by "activated".
class ScriptedVisual final : public WorkerVisualPort {
public:
    void Init(PeoplesUpgradeManager*, WorkerSoundPort*) override { ++inits; }
    Platform::Event<>& OnHaventWork() override { return OnHaventWorkEvent; }
    bool IsSit() const override { return sitting; }
    void IdleAnimation() override {
        // Only the idle animation ends sitting; a move or a work animation leaves the flag as it
        // is.
        sitting = false;
        calls.push_back("idle");
    }
    void MoveAnimation() override { calls.push_back("move"); }
    // Leaves no entry, so expected sequences do not depend on how often the speed changes.
    void ChangeMoveSpeed(float) override {}
    void BuildWorkAnimation() override { calls.push_back("build"); }
    void SitByFireAnimation() override {
        sitting = true;
        calls.push_back("sit");
        // Raised inside the call, after the flag and the entry are set, so a listener that asks
        // IsSit already gets true.
        OnHaventWorkEvent.Invoke();
    }
    void PlayAnimationTakenContiniously(MiningType type) override {
        calls.push_back(std::string("work ") + MiningTypeName(type));
    }
    void TakeFromAnimation(bool) override { calls.push_back("take"); }
    void GiveToAnimation(bool) override { calls.push_back("give"); }
    void SetTool(MiningType type) override { calls.push_back(std::string("tool ") + MiningTypeName(type)); }
    void SetTapAwaitVisual() override { calls.push_back("await tap"); }
    void SetActivePeople() override { calls.push_back("activated"); }
    Platform::Routine WaitForStartAction() override {
        co_await Platform::WaitForSeconds(0.4);
        // Counted at the moment of the hit: a routine stopped during the first 0.4 s adds nothing.
        ++strikes;
    }
    Platform::Routine WaitForEndAction() override { co_await Platform::WaitForSeconds(0.4); }
    Platform::Routine WaitForReady() override { co_return; }

    Platform::Event<> OnHaventWorkEvent;
    std::vector<std::string> calls;
    bool sitting = false;
    int strikes = 0;
    int inits = 0;
};

class ScriptedSound final : public WorkerSoundPort {
public:
    void Init() override {}
};

// A test taps by invoking OnClick. The event fires whatever the active flag says, so whether the
// tap target is on has to be checked separately.
class ScriptedTouch final : public WorkerTouchPort {
public:
    void SetActive(bool enabled) override { active = enabled; }
    Platform::Event<>& OnClickPeople() override { return OnClick; }
    Platform::Event<> OnClick;
    bool active = false;
};

// The modules are shared, but the controller and the back transform belong to the scene, so these
// two pointers hold only while the worker's object exists.
struct Worker {
    PeopleController* controller = nullptr;
    std::shared_ptr<ScriptedVisual> visual;
    std::shared_ptr<ScriptedMove> move;
    std::shared_ptr<ScriptedTouch> touch;
    Platform::Transform* back = nullptr;
    int Carried() const { return controller->stackModule.ResourceCount(); }
};

// A world with the save files loaded, an upgrade manager for `peoples` regular workers and
// helpers to make workers, wood storages and trees in code.
struct WorkerTestWorld : WorldTestScene {
    // Controllers receive this as a raw pointer in Init, so it must stay in place while they run.
    std::unique_ptr<PeoplesUpgradeManager> upgrades;
    BaseResource* woodTemplate = nullptr;

    void StartWorld(int peoples = 3) {
        // Comes before the manager, which is built on the loader's people data.
        LoadSaveData();
        upgrades = std::make_unique<PeoplesUpgradeManager>(Morlun::GameData::Loader::DataLoader::PeoplesDataHandler(),
                                                           std::vector<UpgradeWorkLink*>{}, nullptr);
        upgrades->CheckForInitData(peoples);
        woodTemplate = &UnitFixtures::MakeTemplate(ResourceType::Wood);
    }

    // Yields 1 unit per action and a coefficient of 1 for every kind of work unless told.
    Worker MakeWorker(const std::string& name, const glm::vec3& position, float perAction = 1.0f) {
        Platform::GameObject& object = Platform::GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        // A child of the worker, placed in local coordinates, so the carried stack moves and turns
        // with the body.
        Platform::GameObject& back = Platform::GameObject::Create("Back", &object.GetTransform());
        back.GetTransform().SetLocalPosition({0.0f, 1.5f, -0.3f});
        Worker worker;
        worker.controller = &object.AddComponent<PeopleController>();
        worker.back = &back.GetTransform();
        worker.controller->stackModule.baseResource = worker.back;
        worker.controller->stackModule.capacityLevels = {InventoryCapacityLevel{}};
        // Each kind of work gets an option with a single level, so the yield is the same whichever
        // kind an instruction asks for.
        for (MiningType type : {MiningType::Chop, MiningType::Mining, MiningType::Fishing, MiningType::PickUp}) {
            ResourceMiningOption option;
            option.miningType = type;
            option.resourcePerAction = {perAction};
            option.maxGetCountCoeff = {1.0f};
            worker.controller->miningOptions.push_back(option);
        }
        worker.visual = std::make_shared<ScriptedVisual>();
        worker.move = std::make_shared<ScriptedMove>(object.GetTransform());
        worker.touch = std::make_shared<ScriptedTouch>();
        // Init is left to the caller, since the tests use different overloads: one with a save
        // entry's index, one with only an idle creator.
        worker.controller->UseModules(worker.visual, worker.move, std::make_shared<ScriptedSound>(), worker.touch);
        return worker;
    }

    // A worker set up as the reward worker is: modules initialised, nothing running.
    Worker MakeIdleWorker(const std::string& name, const glm::vec3& position, float perAction = 1.0f) {
        Worker worker = MakeWorker(name, position, perAction);
        // The null creator means there is no default instruction to fall back on, so what runs is
        // up to the test.
        worker.controller->Init(upgrades.get(), nullptr);
        return worker;
    }

    // Needs StartWorld to have run, as the wood template is dereferenced here. The slot count
    // becomes a list with one entry.
    WoodStorage& MakeWoodStorage(const std::string& name, int slots, const glm::vec3& position) {
        WoodStorage& storage = BuildingFixtures::MakeStorage({slots}, *woodTemplate);
        storage.GetGameObject().SetName(name);
        storage.GetTransform().SetPosition(position);
        // Stand points on a ring around it, as the scene's storages have, so that workers
        // arriving together do not all aim at one point.
        auto& stands = storage.GetGameObject().AddComponent<Morlun::Types::RandomPositionGetterObject>();
        stands.randomPositionGetter.centerTransform = &storage.GetTransform();
        stands.randomPositionGetter.positionType = Morlun::Types::PositionType::FromRadius;
        stands.randomPositionGetter.radius = 2.0f;
        stands.randomPositionGetter.amountToSpawn = 12;
        stands.randomPositionGetter.lookType = Morlun::Types::LookType::ToPoint;
        stands.randomPositionGetter.lookTargetTransform = &storage.GetTransform();
        // Linked before Init, so the storage has its stand points by the time it is set up at
        // level 1.
        storage.randomPositionCreator = &stands;
        storage.Init(BuildingFixtures::AtLevel(1));
        return storage;
    }
};

// Runs an instruction's routine on the worker's object, as the worker's loop would; the flag
// turns true when the routine has ended.
inline std::shared_ptr<bool> RunInstruction(Worker& worker, const std::shared_ptr<BehaviourInstruction>& instruction) {
    // Shared with the coroutine, which goes on over later frames after this function has returned.
    auto done = std::make_shared<bool>(false);
    // The lambda captures nothing and takes both pointers as parameters, because parameters are
    // copied into the coroutine's frame. Captures would live in the temporary lambda object, which
    // is gone once this statement ends, while the routine is still to be resumed.
    worker.controller->StartCoroutine(
        [](std::shared_ptr<BehaviourInstruction> held, std::shared_ptr<bool> flag) -> Platform::Routine {
            // The held pointer keeps the instruction alive until its routine is over, even if the
            // test drops its own.
            co_await std::move(held->Behaviour());
            *flag = true;
        }(instruction, done));
    return done;
}

}  // namespace WorkerFixtures
