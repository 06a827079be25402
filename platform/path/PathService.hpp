#pragma once

#include "platform/path/GridPath.hpp"
#include "platform/path/GridSearch.hpp"
#include "platform/path/PathRequester.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/Ref.hpp"

#include <deque>
#include <vector>

namespace Platform {

class GridObstacle;
class PathGrid;

// The engine's path-finding service: it knows the scene's PathGrid, keeps the enabled
// GridObstacles stamped on its cells, and answers path requests at the start of each frame.
//
// Requests are answered first come, first served, on the frame after the one they were made in
// at the earliest. Each frame's searches may do up to the grid's searchBudget of work, which
// counts their scanning (each straight scan, each diagonal step and each 64-cell word a long
// scan tests) as well as the cells they expand (a jump-point search expands a handful of cells
// on open ground but scans whole rows): once the budget is spent, the rest wait for the next
// frame, so a burst of requests spreads over frames instead of stalling one. A single search
// always runs to its end, so at least one request is answered every frame, and a frame does at
// most the budget plus one search.
class PathService final : public EngineService {
public:
    explicit PathService(Engine& engine);
    ~PathService() override;
    PathService(const PathService&) = delete;
    PathService& operator=(const PathService&) = delete;

    void SetGrid(PathGrid& grid);
    void ClearGrid(const PathGrid& grid);
    PathGrid* Grid() const { return _grid.Get(); }

    // An obstacle blocks the cells its box covers while it is enabled (moved or resized, it is
    // stamped again before the next searches); disabling it frees the cells it covered.
    void ObstacleEnabled(GridObstacle& obstacle);
    void ObstacleDisabled(const GridObstacle& obstacle);

    void Request(PathRequester& requester, const glm::vec3& start, const glm::vec3& end, PathCallback callback);
    size_t PendingRequests() const { return _requests.size(); }

    // Run by the frame's input phase; public for tests that step it alone.
    void ProcessRequests();

private:
    struct Stamp {
        const GridObstacle* obstacle = nullptr;
        Ref<GridObstacle> ref;
        bool onGrid = false;
        GridCell first;
        GridCell last;
    };
    struct PendingRequest {
        Ref<PathRequester> requester;
        PathPtr path;
        PathCallback callback;
        uint64_t frame = 0;
    };

    // An enabled obstacle that moved or changed its box since it was stamped goes onto its new
    // cells; run before the searches of a frame.
    void RefreshStamps();
    void StampOnGrid(Stamp& stamp);
    void LiftFromGrid(Stamp& stamp);

    Engine& _engine;
    Engine::PhaseHandlerId _handler = 0;
    Ref<PathGrid> _grid;
    std::vector<Stamp> _stamps;
    std::deque<PendingRequest> _requests;
    bool _warnedNoGrid = false;
};

}  // namespace Platform
