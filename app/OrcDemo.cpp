/*
 * Plays a fixed, looping list of worker animations on one cloned orc. Start clones the template,
 * gives the clone's VisualModule its sound module and begins step 0. Update adds up frame time and
 * moves on once the current step has run its length. Step changes go through Begin, so the index
 * and the clock are reset together.
 */
#include "app/OrcDemo.hpp"

#include "game/people/module/SoundModule.hpp"
#include "game/people/module/VisualModule.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneFile.hpp"

#include <functional>
#include <vector>

namespace App {
namespace {

using Game::People::Module::VisualModule;

struct Step {
    std::string name;
    float seconds;
    // Called once as the step begins, not per frame, so what it starts has to carry on by itself
    // until the next step.
    std::function<void(VisualModule&)> begin;
};

// Built on the first call and kept for the rest of the run, which is why StepName can return a
// reference into it.
const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = {
        {"idle", 2.0f,
         [](VisualModule& v) {
             v.SetTool(MiningType::None);
             v.IdleAnimation();
         }},
        {"move", 2.5f,
         [](VisualModule& v) {
             v.ChangeMoveSpeed(1.0f);
             v.MoveAnimation();
         }},
        {"chop", 3.0f,
         [](VisualModule& v) {
             v.SetTool(MiningType::Chop);
             v.PlayAnimationTakenContiniously(MiningType::Chop);
         }},
        {"mining", 3.0f,
         [](VisualModule& v) {
             v.SetTool(MiningType::Mining);
             v.PlayAnimationTakenContiniously(MiningType::Mining);
         }},
        {"fishing", 4.0f,
         [](VisualModule& v) {
             v.SetTool(MiningType::Fishing);
             v.PlayAnimationTakenContiniously(MiningType::Fishing);
         }},
        {"pickUpFruit", 3.0f,
         [](VisualModule& v) {
             v.SetTool(MiningType::PickUp);
             v.PlayAnimationTakenContiniously(MiningType::PickUp);
         }},
        {"build", 3.0f,
         [](VisualModule& v) {
             v.SetTool(MiningType::None);
             v.BuildWorkAnimation();
         }},
        {"takeDown", 1.5f, [](VisualModule& v) { v.TakeFromAnimation(false); }},
        {"giveDown", 1.5f, [](VisualModule& v) { v.GiveToAnimation(true); }},
        {"sit", 3.0f, [](VisualModule& v) { v.SitByFireAnimation(); }},
        {"tapMe", 2.5f,
         [](VisualModule& v) {
             v.IdleAnimation();
             v.SetTapAwaitVisual();
         }},
        {"activate", 1.5f, [](VisualModule& v) { v.SetActivePeople(); }},
    };
    return steps;
}

}  // namespace

void OrcDemo::Start() {
    if (Platform::GameObject* original = orcTemplate.Get()) {
        Platform::GameObject& orc =
            GetGameObject().GetEngine().Instantiate(*original, GetTransform().Position(), GetTransform().Rotation());
        orc.SetName("Orc 1");
        _visualModule = orc.GetComponentInChildren<VisualModule>();
        if (VisualModule* visual = _visualModule.Get())
            visual->Init(nullptr, orc.GetComponentInChildren<Game::People::Module::SoundModule>());
    }
    // Also reached when the template reference is empty. The clock still runs then and StepName
    // keeps changing, but Begin has nothing to animate.
    if (!_visualModule) Platform::Log::Error("OrcDemo: the orc template has no VisualModule");
    Begin(0);
}

void OrcDemo::Update() {
    _elapsed += Platform::Time::DeltaTime();
    // With 0.5 s frames, "idle" (2.0 s) ends on the fourth. After the last step the index wraps:
    // (11 + 1) % 12 = 0.
    if (_elapsed >= Steps()[_step].seconds) Begin((_step + 1) % Steps().size());
}

const std::string& OrcDemo::StepName() const {
    return Steps()[_step].name;
}

void OrcDemo::Begin(size_t step) {
    _step = step;
    // Time past the step's length is dropped, so even a very long frame moves on by one step at
    // most.
    _elapsed = 0.0f;
    if (VisualModule* visual = _visualModule.Get()) Steps()[step].begin(*visual);
}

}  // namespace App
