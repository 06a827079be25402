/*
 * Keeps obstacles and path requests in step with the current grid. Enabled obstacles are held as
 * stamps that remember which cells they block, so they can be lifted again or put onto a new grid.
 * Requests wait in a queue until ProcessRequests, run by the input phase, refreshes the stamps,
 * searches the grid and calls back, oldest first.
 */
#include "platform/path/PathService.hpp"

#include "platform/core/Log.hpp"
#include "platform/path/GridObstacle.hpp"
#include "platform/path/PathGrid.hpp"

#include <algorithm>

namespace Platform {

PathService::PathService(Engine& engine) : _engine(engine) {
    // The handler holds this object's address, so the destructor has to remove it.
    _handler = _engine.AddPhaseHandler(FramePhase::Input, [this] { ProcessRequests(); });
}

PathService::~PathService() {
    _engine.RemovePhaseHandler(_handler);
}

void PathService::SetGrid(PathGrid& grid) {
    if (PathGrid* current = _grid.Get(); current && current != &grid)
        Log::Warning("A second path grid replaces the first: '" + grid.Name() + "'");
    _grid = Ref<PathGrid>(grid);
    // The grid's cells are new: every enabled obstacle goes onto them again.
    for (Stamp& stamp : _stamps) {
        stamp.onGrid = false;
        StampOnGrid(stamp);
    }
}

void PathService::ClearGrid(const PathGrid& grid) {
    // A replaced grid that is destroyed later must not unset its successor.
    if (_grid.Get() != &grid) return;
    _grid = Ref<PathGrid>();
    for (Stamp& stamp : _stamps) stamp.onGrid = false;
}

void PathService::StampOnGrid(Stamp& stamp) {
    PathGrid* grid = _grid.Get();
    GridObstacle* obstacle = stamp.ref.Get();
    if (!grid || !obstacle || stamp.onGrid) return;
    glm::vec3 min, max;
    obstacle->WorldBounds(min, max);
    // The covered range is stored in the stamp because LiftFromGrid must free exactly the cells
    // taken here, even after the obstacle has moved.
    stamp.onGrid = grid->CellsOfBox(min, max, stamp.first, stamp.last);
    if (!stamp.onGrid) return;
    for (int y = stamp.first.y; y <= stamp.last.y; ++y)
        for (int x = stamp.first.x; x <= stamp.last.x; ++x) grid->Map().AddObstacle(x, y);
}

void PathService::LiftFromGrid(Stamp& stamp) {
    PathGrid* grid = _grid.Get();
    if (!grid || !stamp.onGrid) return;
    for (int y = stamp.first.y; y <= stamp.last.y; ++y)
        for (int x = stamp.first.x; x <= stamp.last.x; ++x) grid->Map().RemoveObstacle(x, y);
    stamp.onGrid = false;
}

void PathService::ObstacleEnabled(GridObstacle& obstacle) {
    auto it = std::find_if(_stamps.begin(), _stamps.end(), [&](const Stamp& s) { return s.obstacle == &obstacle; });
    if (it != _stamps.end()) return;
    Stamp stamp;
    stamp.obstacle = &obstacle;
    stamp.ref = Ref<GridObstacle>(obstacle);
    StampOnGrid(stamp);
    _stamps.push_back(stamp);
}

void PathService::ObstacleDisabled(const GridObstacle& obstacle) {
    auto it = std::find_if(_stamps.begin(), _stamps.end(), [&](const Stamp& s) { return s.obstacle == &obstacle; });
    if (it == _stamps.end()) return;
    LiftFromGrid(*it);
    _stamps.erase(it);
}

void PathService::Request(PathRequester& requester, const glm::vec3& start, const glm::vec3& end,
                          PathCallback callback) {
    PendingRequest request;
    request.requester = Ref<PathRequester>(requester);
    request.path = std::make_shared<GridPath>();
    request.path->startPoint = start;
    request.path->endPoint = end;
    request.callback = std::move(callback);
    request.frame = _engine.FrameCount();
    _requests.push_back(std::move(request));
}

void PathService::RefreshStamps() {
    PathGrid* grid = _grid.Get();
    if (!grid) return;
    for (Stamp& stamp : _stamps) {
        GridObstacle* obstacle = stamp.ref.Get();
        if (!obstacle) continue;
        glm::vec3 min, max;
        obstacle->WorldBounds(min, max);
        GridCell first, last;
        bool covers = grid->CellsOfBox(min, max, first, last);
        // Nothing to do while the box stays within the same cells, or stays off the grid, where
        // the ranges mean nothing.
        if (covers == stamp.onGrid && (!covers || (first == stamp.first && last == stamp.last))) continue;
        // Lifting comes first: it needs the old range, which StampOnGrid overwrites, and
        // StampOnGrid skips a stamp still marked as on the grid.
        LiftFromGrid(stamp);
        StampOnGrid(stamp);
    }
}

void PathService::ProcessRequests() {
    const uint64_t frame = _engine.FrameCount();
    if (!_requests.empty()) RefreshStamps();
    PathGrid* grid = _grid.Get();
    // Without a grid the budget is 0, so at most one request is answered per frame and the rest
    // wait.
    const long budget = grid ? grid->searchBudget : 0;
    long work = 0;
    bool answered = false;
    // Requests made while answering (a callback asking again) carry this frame and wait.
    while (!_requests.empty() && _requests.front().frame != frame) {
        // Checked between searches: with a budget of 20000, searches costing 15000 and 8000 both
        // run and the third request waits.
        if (answered && work >= budget) break;
        PendingRequest request = std::move(_requests.front());
        _requests.pop_front();
        // A requester on its way out (destroyed, or to be at the end of this frame) is not called.
        PathRequester* requester = request.requester.Get();
        // Dropped without counting as answered, so it does not take the place of a live request.
        if (!requester || requester->GetGameObject().IsDestroyRequested()) continue;
        // Looked up again, since a callback may have destroyed or replaced the grid.
        grid = _grid.Get();
        if (grid) {
            grid->FindPath(*request.path, work);
        } else {
            request.path->error = true;
            request.path->errorLog = "no path grid in the scene";
            if (!_warnedNoGrid) Log::Warning("A path was requested, but the scene has no PathGrid: every path fails");
            _warnedNoGrid = true;
        }
        answered = true;
        if (request.callback) request.callback(request.path);
    }
}

}  // namespace Platform
