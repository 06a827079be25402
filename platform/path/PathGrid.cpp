/*
 * Turns requests given as world points into smoothed walking paths over a grid of cells. Build
 * sizes the cell map, makes a search that reads it and hands the grid to the path service, so it
 * has to run before FindPath can answer. FindPath moves each end to an open cell, searches between
 * them, turns the cells back into world points and drops those that a straight, unblocked line
 * makes needless. World and cell coordinates are converted through the same origin and cellSize
 * throughout.
 */
#include "platform/path/PathGrid.hpp"

#include "platform/core/Log.hpp"
#include "platform/path/AvoidanceController.hpp"
#include "platform/path/CapsuleMover.hpp"
#include "platform/path/GridObstacle.hpp"
#include "platform/path/PathRequester.hpp"
#include "platform/path/PathService.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

void PathGrid::Awake() {
    Build();
}

void PathGrid::OnDestroy() {
    if (PathService* service = GetGameObject().GetEngine().FindService<PathService>()) service->ClearGrid(*this);
}

void PathGrid::Build() {
    // Rounds up, so 10 / 0.3 gives 34 cells that reach slightly past the area. The small
    // subtraction keeps a quotient such as 40.00002, off only by rounding, from adding a 41st.
    int width = std::max(1, static_cast<int>(std::ceil(size.x / cellSize - 1e-4f)));
    int depth = std::max(1, static_cast<int>(std::ceil(size.y / cellSize - 1e-4f)));
    _map = GridMap(width, depth);
    // The search refers to _map itself, so the map is assigned first and the search is then made
    // anew, with no state left from the old dimensions.
    _search.emplace(_map, GridConnectivity::Eight, GridHeuristic::Octile);
    _built = true;
    // The service stamps every enabled obstacle onto the fresh cells.
    GetGameObject().GetEngine().Service<PathService>().SetGrid(*this);
}

glm::vec3 PathGrid::Origin() const {
    return glm::vec3(center.x - size.x * 0.5f, center.y, center.z - size.y * 0.5f);
}

GridCell PathGrid::WorldToCell(const glm::vec3& point) const {
    glm::vec3 origin = Origin();
    // floor, not a bare cast, which rounds towards zero: a point 0.6 cells before the origin must
    // give -1, not 0. The result is not clamped and may lie off the grid.
    return GridCell{static_cast<int>(std::floor((point.x - origin.x) / cellSize)),
                    static_cast<int>(std::floor((point.z - origin.z) / cellSize))};
}

glm::vec3 PathGrid::CellCenter(GridCell cell) const {
    glm::vec3 origin = Origin();
    return glm::vec3(origin.x + (static_cast<float>(cell.x) + 0.5f) * cellSize, center.y,
                     origin.z + (static_cast<float>(cell.y) + 0.5f) * cellSize);
}

bool PathGrid::IsWalkable(const glm::vec3& point) const {
    GridCell cell = WorldToCell(point);
    return _map.IsWalkable(cell.x, cell.y);
}

bool PathGrid::CellsOfBox(const glm::vec3& min, const glm::vec3& max, GridCell& first, GridCell& last) const {
    glm::vec3 origin = Origin();
    // A box that only touches a cell's edge does not block it.
    constexpr float kEdge = 1e-4f;
    // With origin -10 and cellSize 0.5, a box from -9 to -8 spans 2.0 to 4.0 in cells: first is
    // floor(2.0001) = 2, last is ceil(3.9999) - 1 = 3.
    first.x = static_cast<int>(std::floor((min.x - origin.x) / cellSize + kEdge));
    first.y = static_cast<int>(std::floor((min.z - origin.z) / cellSize + kEdge));
    last.x = static_cast<int>(std::ceil((max.x - origin.x) / cellSize - kEdge)) - 1;
    last.y = static_cast<int>(std::ceil((max.z - origin.z) / cellSize - kEdge)) - 1;
    first.x = std::max(first.x, 0);
    first.y = std::max(first.y, 0);
    last.x = std::min(last.x, _map.Width() - 1);
    last.y = std::min(last.y, _map.Height() - 1);
    // For a box wholly off the grid, clamping leaves first above last on some axis, which is how
    // it is told apart.
    return first.x <= last.x && first.y <= last.y;
}

std::optional<GridCell> PathGrid::NearestWalkable(const glm::vec3& point) const {
    GridCell cell = WorldToCell(point);
    cell.x = std::clamp(cell.x, 0, _map.Width() - 1);
    cell.y = std::clamp(cell.y, 0, _map.Height() - 1);
    if (_map.IsWalkable(cell.x, cell.y)) return cell;
    // Rings of growing Chebyshev radius around the cell; a cell of a later ring may still lie
    // nearer the point than the best of this one, so go on until a ring cannot hold a nearer one.
    glm::vec3 origin = Origin();
    // Taken from the unclamped point, so distances are right even when it lies off the grid.
    float px = (point.x - origin.x) / cellSize, pz = (point.z - origin.z) / cellSize;
    std::optional<GridCell> best;
    float bestDistance = std::numeric_limits<float>::max();
    int maxRadius = std::max(_map.Width(), _map.Height());
    for (int r = 1; r <= maxRadius; ++r) {
        // A lower bound, in cells, on the distance to this ring's centres, squared below because
        // bestDistance is. With a best of 2, ring 2 (bound 1) is still searched and ring 3 (bound
        // 4) ends the loop.
        float nearestOnRing = static_cast<float>(r) - 1.0f;
        if (best && nearestOnRing * nearestOnRing > bestDistance) break;
        for (int dy = -r; dy <= r; ++dy) {
            // The ring's top and bottom rows are walked in full, the rows between only at their
            // two ends.
            int step = (dy == -r || dy == r) ? 1 : 2 * r;
            for (int dx = -r; dx <= r; dx += step) {
                int x = cell.x + dx, y = cell.y + dy;
                if (!_map.IsWalkable(x, y)) continue;
                float ex = static_cast<float>(x) + 0.5f - px, ez = static_cast<float>(y) + 0.5f - pz;
                float distance = ex * ex + ez * ez;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = GridCell{x, y};
                }
            }
        }
    }
    return best;
}

bool PathGrid::LineOfSight(const glm::vec3& a, const glm::vec3& b) const {
    glm::vec3 origin = Origin();
    double x0 = (a.x - origin.x) / cellSize, y0 = (a.z - origin.z) / cellSize;
    double x1 = (b.x - origin.x) / cellSize, y1 = (b.z - origin.z) / cellSize;
    int cx = static_cast<int>(std::floor(x0)), cy = static_cast<int>(std::floor(y0));
    int ex = static_cast<int>(std::floor(x1)), ey = static_cast<int>(std::floor(y1));
    if (!_map.IsWalkable(cx, cy) || !_map.IsWalkable(ex, ey)) return false;
    double dx = x1 - x0, dy = y1 - y0;
    int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Positions along the line run from 0 at a to 1 at b. tDelta is the share needed to cross one
    // cell, tMax the position of the next cell border. From x 0.5 to 2.5, borders are crossed at
    // 0.25 and 0.75. An axis without movement gets infinity, so it is never stepped.
    double tDeltaX = dx != 0 ? 1.0 / std::fabs(dx) : kInf;
    double tDeltaY = dy != 0 ? 1.0 / std::fabs(dy) : kInf;
    double tMaxX = dx > 0 ? (cx + 1 - x0) / dx : (dx < 0 ? (x0 - cx) / -dx : kInf);
    double tMaxY = dy > 0 ? (cy + 1 - y0) / dy : (dy < 0 ? (y0 - cy) / -dy : kInf);
    // Bounds the walk, so a rounding error that misses the end cell cannot keep it looping.
    int steps = std::abs(ex - cx) + std::abs(ey - cy) + 2;
    while ((cx != ex || cy != ey) && steps-- > 0) {
        if (std::fabs(tMaxX - tMaxY) < 1e-9) {
            // Through a corner: all four cells around it must be open, as for a diagonal step.
            if (tMaxX > 1.0) break;
            if (!_map.IsWalkable(cx + sx, cy) || !_map.IsWalkable(cx, cy + sy)) return false;
            cx += sx;
            cy += sy;
            tMaxX += tDeltaX;
            tMaxY += tDeltaY;
        } else if (tMaxX < tMaxY) {
            if (tMaxX > 1.0) break;
            cx += sx;
            tMaxX += tDeltaX;
        } else {
            if (tMaxY > 1.0) break;
            cy += sy;
            tMaxY += tDeltaY;
        }
        if (!_map.IsWalkable(cx, cy)) return false;
    }
    return true;
}

void PathGrid::Smooth(std::vector<glm::vec3>& points) const {
    if (points.size() <= 2) return;
    // Greedy string pulling: from each kept point, go on as far along the cell path as the
    // straight line stays on open cells.
    std::vector<glm::vec3> kept;
    kept.push_back(points.front());
    size_t anchor = 0;
    // When the anchor cannot see point i + 1, point i is kept and becomes the anchor. Neighbouring
    // points are taken as visible without a test, so the input must be a path of legal cell moves.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        if (LineOfSight(points[anchor], points[i + 1])) continue;
        kept.push_back(points[i]);
        anchor = i;
    }
    kept.push_back(points.back());
    points.swap(kept);
}

void PathGrid::FindPath(GridPath& path, long& work) {
    path.vectorPath.clear();
    path.error = false;
    path.errorLog.clear();
    if (!_built || !_search) {
        path.error = true;
        path.errorLog = "the path grid is not built";
        return;
    }
    GridCell startCell = WorldToCell(path.startPoint);
    GridCell endCell = WorldToCell(path.endPoint);
    // Remembered because NearestWalkable returns a cell either way and does not tell whether the
    // end was moved.
    bool startOpen = _map.IsWalkable(startCell.x, startCell.y);
    bool endOpen = _map.IsWalkable(endCell.x, endCell.y);
    std::optional<GridCell> from = NearestWalkable(path.startPoint);
    std::optional<GridCell> to = NearestWalkable(path.endPoint);
    if (!from || !to) {
        path.error = true;
        path.errorLog = "no walkable cell on the grid";
        return;
    }
    bool found = _search->FindPath(*from, *to, _cells);
    // Added before the result is checked, so a failed search counts too.
    work += _search->Work();
    if (!found) {
        path.error = true;
        path.errorLog = "no path between the two points";
        return;
    }
    std::vector<glm::vec3>& points = path.vectorPath;
    points.reserve(_cells.size() + 2);
    // An end inside an open cell is kept where it was asked; one on a blocked cell moves to the
    // nearest open cell's centre.
    glm::vec3 start = startOpen ? glm::vec3(path.startPoint.x, center.y, path.startPoint.z) : CellCenter(*from);
    glm::vec3 end = endOpen ? glm::vec3(path.endPoint.x, center.y, path.endPoint.z) : CellCenter(*to);
    points.push_back(start);
    for (const GridCell& cell : _cells) points.push_back(CellCenter(cell));
    points.push_back(end);
    Smooth(points);
    // A start and end in one cell leave two equal points: still a path of two points.
    work += static_cast<long>(_cells.size());
}

void Path::RegisterComponents() {
    // The string is the name the type is looked up by, so it has to match what scene files use.
    ComponentRegistry::Register<GridObstacle>("GridObstacle");
    ComponentRegistry::Register<PathGrid>("PathGrid");
    ComponentRegistry::Register<PathRequester>("PathRequester");
    ComponentRegistry::Register<AvoidanceController>("AvoidanceController");
    ComponentRegistry::Register<CapsuleMover>("CapsuleMover");
}

}  // namespace Platform
