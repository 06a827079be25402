#pragma once

#include "game/resources/world/MiningType.hpp"
#include "platform/scene/Ref.hpp"

#include <functional>
#include <memory>

class PeopleController;
class ResourceMiningOption;
class StackModule;
class WorkerMovePort;
class WorkerVisualPort;

// The worker's stack, reached through the worker, so it reads as empty once the worker is gone.
class StackModuleHandle {
public:
    StackModuleHandle() = default;
    explicit StackModuleHandle(Platform::Ref<PeopleController> owner) : _owner(std::move(owner)) {}
    ::StackModule* Get() const;
    ::StackModule* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Platform::Ref<PeopleController> _owner;
};

// Binds an instruction to the worker that runs it: the worker and its modules. Copied into every
// instruction of one worker's tree; built once by the worker. The module ports are shared with
// the worker and the stack is reached through it, so an instruction that outlives its worker
// never reaches freed memory (its ports do nothing, its stack reads as empty).
class InstructionOwnerInfo {
public:
    using MiningOptionGetter = std::function<const ResourceMiningOption*(MiningType)>;

    InstructionOwnerInfo(Platform::Ref<PeopleController> owner, std::shared_ptr<WorkerVisualPort> visualModule,
                         std::shared_ptr<WorkerMovePort> moveModule, StackModuleHandle stackModule,
                         MiningOptionGetter getMiningOption)
        : _owner(std::move(owner)),
          _visualModule(std::move(visualModule)),
          _moveModule(std::move(moveModule)),
          _stackModule(std::move(stackModule)),
          _getMiningOption(std::move(getMiningOption)) {}

    const Platform::Ref<PeopleController>& Owner() const { return _owner; }
    const std::shared_ptr<WorkerVisualPort>& VisualModule() const { return _visualModule; }
    const std::shared_ptr<WorkerMovePort>& MoveModule() const { return _moveModule; }
    const StackModuleHandle& StackModule() const { return _stackModule; }
    const MiningOptionGetter& GetMiningOption() const { return _getMiningOption; }

private:
    Platform::Ref<PeopleController> _owner;
    std::shared_ptr<WorkerVisualPort> _visualModule;
    std::shared_ptr<WorkerMovePort> _moveModule;
    StackModuleHandle _stackModule;
    MiningOptionGetter _getMiningOption;
};
