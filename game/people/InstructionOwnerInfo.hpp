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

// Binds an instruction to the worker that runs it: the worker and its modules. Copied into every
// instruction of one worker's tree; built once by the worker. The modules are shared with the
// worker, so an instruction that outlives its worker still finds them (and they do nothing).
class InstructionOwnerInfo {
public:
    using MiningOptionGetter = std::function<const ResourceMiningOption*(MiningType)>;

    InstructionOwnerInfo(Platform::Ref<PeopleController> owner, std::shared_ptr<WorkerVisualPort> visualModule,
                         std::shared_ptr<WorkerMovePort> moveModule, std::shared_ptr<StackModule> stackModule,
                         MiningOptionGetter getMiningOption)
        : _owner(std::move(owner)),
          _visualModule(std::move(visualModule)),
          _moveModule(std::move(moveModule)),
          _stackModule(std::move(stackModule)),
          _getMiningOption(std::move(getMiningOption)) {}

    const Platform::Ref<PeopleController>& Owner() const { return _owner; }
    const std::shared_ptr<WorkerVisualPort>& VisualModule() const { return _visualModule; }
    const std::shared_ptr<WorkerMovePort>& MoveModule() const { return _moveModule; }
    const std::shared_ptr<::StackModule>& StackModule() const { return _stackModule; }
    const MiningOptionGetter& GetMiningOption() const { return _getMiningOption; }

private:
    Platform::Ref<PeopleController> _owner;
    std::shared_ptr<WorkerVisualPort> _visualModule;
    std::shared_ptr<WorkerMovePort> _moveModule;
    std::shared_ptr<::StackModule> _stackModule;
    MiningOptionGetter _getMiningOption;
};
