#pragma once

#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace Platform {
class PathGrid;
struct RaycastHit;
}  // namespace Platform

namespace Game::People::Module {
class PathfindingMoveModule;
}  // namespace Game::People::Module

namespace App {

// The walking test scene's director: a handful of characters with movement modules cross a
// field with obstacles. Each walks to a random open point of the grid, pauses, and walks on; a
// tap on the ground sends them all to spots around the tapped point, facing it. Their paths are
// drawn as debug lines. Not used by the game itself.
//
// Scene settings: "walkers" (movement modules), "grid" (the PathGrid), "pauseMin" (0.5),
// "pauseMax" (2) seconds between walks, "tapSpread" (1.2, radius of the spots round a tap),
// "drawPaths" (true).
class WalkDemo final : public Platform::ComponentBase<WalkDemo> {
public:
    std::vector<Platform::Ref<Game::People::Module::PathfindingMoveModule>> walkers;
    Platform::Ref<Platform::PathGrid> grid;
    float pauseMin = 0.5f;
    float pauseMax = 2.0f;
    float tapSpread = 1.2f;
    bool drawPaths = true;

    template <typename V>
    void Fields(V& v) {
        v("walkers", walkers);
        v("grid", grid, Platform::Required());
        v("pauseMin", pauseMin, Platform::NotNegative());
        v("pauseMax", pauseMax, Platform::NotNegative());
        v("tapSpread", tapSpread, Platform::NotNegative());
        v("drawPaths", drawPaths);
        v.Check(pauseMin <= pauseMax, "pauseMin must not be above pauseMax");
    }

    WalkDemo() = default;
    WalkDemo(const WalkDemo&) = delete;
    ~WalkDemo() override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Sends every walker to a spot around the point, facing it (what a tap on the ground does).
    void SendAllTo(const glm::vec3& point);

private:
    void OnTap(const Platform::RaycastHit& hit);
    bool RandomOpenPoint(glm::vec3& point) const;

    std::vector<double> _nextWalk;
    std::vector<bool> _walking;
    Platform::Event<const Platform::RaycastHit&>::Handle _tapHandle;
    bool _subscribed = false;
};

}  // namespace App
