/*
 * Keeps a group of walkers moving between random open points of a grid. Each walker is either
 * walking or pausing: _walking holds which, and _nextWalk the time when a pause ends. Update
 * switches between the two states, while a tap goes through OnTap to SendAllTo, which puts the
 * walkers in the walking state at once. Start must run first, since it sizes both lists and
 * subscribes to taps.
 */
#include "app/WalkDemo.hpp"

#include "game/people/module/PathfindingMoveModule.hpp"
#include "platform/core/Random.hpp"
#include "platform/input/PointerRouter.hpp"
#include "platform/path/PathGrid.hpp"
#include "platform/render/DebugDraw.hpp"
#include "platform/scene/Engine.hpp"

#include <cmath>

namespace App {

using Game::People::Module::PathfindingMoveModule;

WalkDemo::~WalkDemo() = default;

void WalkDemo::Start() {
    // Both lists run parallel to `walkers` and are sized just here. The loops also stop at
    // _walking.size(), so a walker added later is passed over.
    _nextWalk.assign(walkers.size(), 0.0);
    _walking.assign(walkers.size(), false);
    for (size_t i = 0; i < walkers.size(); ++i) {
        if (PathfindingMoveModule* module = walkers[i].Get()) module->Init();
        // Not all at once: the first walks start over the first second.
        _nextWalk[i] = Platform::Time::Seconds() + 0.2 * static_cast<double>(i);
    }
    Platform::PointerRouter& router = GetGameObject().GetEngine().Service<Platform::PointerRouter>();
    _tapHandle = router.OnWorldTap.Add([this](const Platform::RaycastHit& hit) { OnTap(hit); });
    _subscribed = true;
}

void WalkDemo::OnDestroy() {
    // Start may never have run, and then there is no handle to remove. The handler captures
    // `this`, so it must be gone before the object is; the router is only looked up, as it may no
    // longer exist.
    if (!_subscribed) return;
    if (Platform::PointerRouter* router = GetGameObject().GetEngine().FindService<Platform::PointerRouter>())
        router->OnWorldTap.Remove(_tapHandle);
    _subscribed = false;
}

void WalkDemo::Update() {
    const double now = Platform::Time::Seconds();
    for (size_t i = 0; i < walkers.size() && i < _walking.size(); ++i) {
        PathfindingMoveModule* module = walkers[i].Get();
        if (!module) continue;
        if (_walking[i] && module->PathIsComplete()) {
            _walking[i] = false;
            _nextWalk[i] = now + Platform::Random::Range(pauseMin, pauseMax);
        }
        glm::vec3 point;
        // The search for a point comes last because it is the costly test and uses up random
        // numbers. If it finds none, the walker stays idle and tries again next frame.
        if (!_walking[i] && now >= _nextWalk[i] && RandomOpenPoint(point)) {
            float turn = Platform::Random::Range(0.0f, 6.2831853f);
            // The second point, one unit away, sets the direction to face on arrival. A turn of 0
            // gives point + (1, 0, 0).
            module->SetTarget(
                Morlun::Types::MoveTargetPoint(point, point + glm::vec3(std::cos(turn), 0, std::sin(turn))), 0.0f);
            _walking[i] = true;
        }
        if (!drawPaths || !module->VectorPath()) continue;
        const std::vector<glm::vec3>& points = *module->VectorPath();
        const glm::vec3 lift(0.0f, 0.05f, 0.0f);
        // Starts at 1 because each line joins a point to the one before; a path of fewer than two
        // points draws nothing.
        for (size_t p = 1; p < points.size(); ++p)
            Platform::DebugDraw::Line(points[p - 1] + lift, points[p] + lift, module->pathColor * 0.7f);
    }
}

void WalkDemo::SendAllTo(const glm::vec3& point) {
    const size_t count = walkers.size();
    for (size_t i = 0; i < count && i < _walking.size(); ++i) {
        PathfindingMoveModule* module = walkers[i].Get();
        if (!module) continue;
        // Spots on a ring, so that the walkers do not all push for the one point.
        float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        // With four walkers and a spread of 1.2, walker 1 gets a quarter turn and stands 1.2 along
        // z from the point. Empty references count too, and leave a gap in the ring.
        glm::vec3 spot = point + tapSpread * glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
        module->SetTarget(Morlun::Types::MoveTargetPoint(spot, point), 0.0f);
        // Cuts short any pause; the next one begins when this walk is complete.
        _walking[i] = true;
    }
}

void WalkDemo::OnTap(const Platform::RaycastHit& hit) {
    // A tap on a blocked spot, or without a grid, is ignored.
    if (grid && grid->IsWalkable(hit.point)) SendAllTo(hit.point);
}

bool WalkDemo::RandomOpenPoint(glm::vec3& point) const {
    Platform::PathGrid* field = grid.Get();
    if (!field) return false;
    glm::vec3 origin = field->Origin();
    // The limit keeps a crowded grid from holding up the frame. On failure `point` holds the last
    // rejected try, so callers may use it only after true.
    for (int attempt = 0; attempt < 20; ++attempt) {
        point = glm::vec3(origin.x + Platform::Random::Range(0.0f, field->size.x), field->center.y,
                          origin.z + Platform::Random::Range(0.0f, field->size.y));
        if (field->IsWalkable(point)) return true;
    }
    return false;
}

}  // namespace App
