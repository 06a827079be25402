#pragma once

#include "game/resources/world/MiningType.hpp"
#include "platform/scene/Component.hpp"

namespace Game::People::Module {

// One tool model in the worker's hand (axe, pickaxe, rod, basket), marked with the work it is
// for; the visual module shows the tools of the current work and hides the rest.
//
// Scene settings: "miningType" (Chop, Mining, Fishing, PickUp or None).
class ToolController final : public Platform::ComponentBase<ToolController> {
public:
    ::MiningType miningType = ::MiningType::None;

    template <typename V>
    void Fields(V& v) {
        v("miningType", miningType, Platform::Required());
    }

    ::MiningType MiningType() const { return miningType; }
    // Shows or hides the tool's object.
    void SetActiveTool(bool active);
};

}  // namespace Game::People::Module
