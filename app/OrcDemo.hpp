#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <string>

namespace Platform {
class GameObject;
}

namespace Game::People::Module {
class SoundModule;
class VisualModule;
}  // namespace Game::People::Module

namespace App {

// The orc demo scene's behaviour: one orc goes through every animation of a worker with the
// tool that belongs to it — idle, walking, chopping with the axe, mining with the pickaxe,
// fishing with the rod, picking berries into the basket, building, taking and giving, sitting by
// the fire — then waits greyed for a tap and is activated, and starts over. Steps are timed in
// game time, so a screenshot after S seconds always shows the same moment.
//
// The orc is made from the worker template when the demo starts, where the demo object stands,
// named "Orc 1": a clone made while the scene file is still being read would miss the
// template's references, which are filled in only once the whole file has been read.
//
// Scene settings: "orcTemplate" (the worker template).
class OrcDemo final : public Platform::ComponentBase<OrcDemo> {
public:
    Platform::Ref<Platform::GameObject> orcTemplate;

    template <typename V>
    void Fields(V& v) {
        v("orcTemplate", orcTemplate, Platform::Required());
    }

    void Start() override;
    void Update() override;

    // The step shown now ("chop", "fishing", ...).
    const std::string& StepName() const;
    Game::People::Module::VisualModule* Orc() const { return _visualModule.Get(); }

private:
    void Begin(size_t step);

    Platform::Ref<Game::People::Module::VisualModule> _visualModule;
    size_t _step = 0;
    float _elapsed = 0.0f;
};

}  // namespace App
