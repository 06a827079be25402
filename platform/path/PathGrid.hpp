#pragma once

#include "platform/path/GridMap.hpp"
#include "platform/path/GridPath.hpp"
#include "platform/path/GridSearch.hpp"
#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace Platform {

// The walkable grid over the scene's ground, in the X-Z plane: cell (x, z) covers
// [origin.x + x * cellSize, + cellSize) × [origin.z + z * cellSize, + cellSize), where origin is
// the corner of the area at centre - size / 2. Built when it wakes; from then on every enabled
// GridObstacle blocks the cells its box covers until it is disabled (the path service stamps
// them). One grid per scene; paths are requested through a PathRequester.
//
// Scene settings: "center" [x, y, z] (y is the ground height of the paths; default origin),
// "size" [width along X, depth along Z] (default 20 × 20), "cellSize" (default 0.5),
// "searchBudget" (the work a frame's searches may do before the rest wait a frame, counted as
// GridSearch::Work counts it; default 200,000: a search across an open 376 × 376 field does
// about 4,500 and takes about 17 µs on the development machine, so the default holds a frame's
// searching to under a millisecond there, some 40 such searches).
class PathGrid final : public ComponentBase<PathGrid> {
public:
    glm::vec3 center{0.0f};
    glm::vec2 size{20.0f, 20.0f};
    float cellSize = 0.5f;
    int searchBudget = 200000;

    template <typename V>
    void Fields(V& v) {
        v("center", center);
        v("size", size, Check([](const glm::vec2& s) { return s.x > 0 && s.y > 0; }, "size must be above 0"));
        v("cellSize", cellSize, Positive());
        v("searchBudget", searchBudget, AtLeast(1));
        v.Check(size.x / cellSize <= 4096.0f && size.y / cellSize <= 4096.0f,
                "size / cellSize gives more than 4096 cells along a side");
    }

    void Awake() override;
    void OnDestroy() override;

    // Builds the cells for the current settings (Awake does it; a test may call it after
    // changing them). Obstacles are stamped again by the path service.
    void Build();

    GridMap& Map() { return _map; }
    const GridMap& Map() const { return _map; }
    glm::vec3 Origin() const;
    GridCell WorldToCell(const glm::vec3& point) const;
    glm::vec3 CellCenter(GridCell cell) const;
    bool IsWalkable(const glm::vec3& point) const;
    // The cells whose area an X-Z box overlaps (clamped to the grid); false when none.
    bool CellsOfBox(const glm::vec3& min, const glm::vec3& max, GridCell& first, GridCell& last) const;

    // The walkable cell whose centre is nearest a point (its own cell when walkable; a point
    // off the grid starts from the nearest edge cell), searching outwards; none when the grid has
    // no walkable cell.
    std::optional<GridCell> NearestWalkable(const glm::vec3& point) const;

    // A path for walking from start to end, computed now. Ends inside blocked cells move to the
    // nearest walkable cell; the cell path is smoothed so that its straight legs never cross a
    // blocked cell. Adds the search's work and the path's cells to `work`.
    void FindPath(GridPath& path, long& work);

    // True when the straight line between two points, in the X-Z plane, touches only walkable
    // cells, passing a corner only where all four cells around it are walkable.
    bool LineOfSight(const glm::vec3& a, const glm::vec3& b) const;

private:
    void Smooth(std::vector<glm::vec3>& points) const;

    GridMap _map;
    std::optional<GridSearch> _search;
    std::vector<GridCell> _cells;
    bool _built = false;
};

}  // namespace Platform
