// A second peer for the search benchmark: a public-domain single-header jump-point search, built
// from the comparison peers' folder beside the repository (never copied into it), through the same
// harness and command line as grid_path_bench.
//
// That search has its own rule: a diagonal step needs only one of the two orthogonal cells it
// passes free. And it does not promise shortest paths (it ranks its open list with a Manhattan
// estimate and counts a diagonal step like a straight one). So its answers are checked for
// legality under its corner rule, and measured (straight steps 1, diagonal ones sqrt 2, as the
// game counts them) against the optimum under that rule, computed here untimed by Dijkstra's
// search; those longer are reported, not failed. Eight-connected only.
#include "GridPathHarness.hpp"

#include <jps.hh>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace {

struct WalkableGrid {
    const Platform::GridMap* map;
    bool operator()(unsigned x, unsigned y) const {
        return x < static_cast<unsigned>(map->Width()) && y < static_cast<unsigned>(map->Height()) &&
               map->IsWalkable(static_cast<int>(x), static_cast<int>(y));
    }
};

// A step under the peer's corner rule: a neighbour, walkable, a diagonal with at least one
// orthogonal cell free.
double PeerStepCost(const Platform::GridMap& grid, Platform::GridCell from, Platform::GridCell to) {
    int dx = to.x - from.x, dy = to.y - from.y;
    if (std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0)) return -1;
    if (!grid.IsWalkable(to.x, to.y)) return -1;
    if (dx == 0 || dy == 0) return 1.0;
    if (!grid.IsWalkable(from.x + dx, from.y) && !grid.IsWalkable(from.x, from.y + dy)) return -1;
    return Platform::GridSearch::kSqrt2;
}

std::vector<double> PeerOptimalCosts(const PathBench::Workload& work) {
    const Platform::GridMap& grid = work.grid;
    const int width = grid.Width(), height = grid.Height();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> distance(static_cast<size_t>(width) * height);
    std::vector<double> costs;
    costs.reserve(work.queries.size());
    using Entry = std::pair<double, int>;
    for (const PathBench::Query& query : work.queries) {
        std::fill(distance.begin(), distance.end(), inf);
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        int startIndex = query.start.y * width + query.start.x;
        int goalIndex = query.goal.y * width + query.goal.x;
        distance[static_cast<size_t>(startIndex)] = 0;
        open.push({0.0, startIndex});
        while (!open.empty()) {
            auto [here, index] = open.top();
            open.pop();
            if (here > distance[static_cast<size_t>(index)]) continue;
            if (index == goalIndex) break;
            Platform::GridCell cell{index % width, index / width};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    Platform::GridCell next{cell.x + dx, cell.y + dy};
                    if (next.x < 0 || next.y < 0 || next.x >= width || next.y >= height) continue;
                    double step = PeerStepCost(grid, cell, next);
                    if (step < 0) continue;
                    double& seen = distance[static_cast<size_t>(next.y) * width + next.x];
                    if (here + step >= seen) continue;
                    seen = here + step;
                    open.push({seen, next.y * width + next.x});
                }
        }
        costs.push_back(distance[static_cast<size_t>(goalIndex)] < inf ? distance[static_cast<size_t>(goalIndex)] : 0);
    }
    return costs;
}

class JpsSolver final : public PathBench::Solver {
public:
    explicit JpsSolver(const PathBench::Workload& work) : _grid{&work.grid}, _search(_grid) {}

    bool Solve(const PathBench::Query& query, std::vector<Platform::GridCell>& cells, double& cost,
               long& expanded) override {
        _path.clear();
        cells.clear();
        JPS::Position start = JPS::Pos(static_cast<unsigned>(query.start.x), static_cast<unsigned>(query.start.y));
        JPS::Position goal = JPS::Pos(static_cast<unsigned>(query.goal.x), static_cast<unsigned>(query.goal.y));
        // Step 1: every cell of the path, so the harness can check each step.
        bool found = _search.findPath(_path, start, goal, 1);
        expanded = static_cast<long>(_search.getNodesExpanded());
        cost = 0;
        if (!found) return false;
        cells.push_back(query.start);  // the peer's path leaves out the start
        for (const JPS::Position& p : _path) cells.push_back({static_cast<int>(p.x), static_cast<int>(p.y)});
        for (size_t i = 1; i < cells.size(); ++i) {
            bool diagonal = cells[i].x != cells[i - 1].x && cells[i].y != cells[i - 1].y;
            cost += diagonal ? Platform::GridSearch::kSqrt2 : 1.0;
        }
        return true;
    }

private:
    WalkableGrid _grid;
    JPS::Searcher<WalkableGrid> _search;
    JPS::PathVector _path;
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--conn" && std::string(argv[i + 1]) != "8") {
            std::fprintf(stderr, "grid_path_jps: the jump-point search peer is eight-connected only (--conn 8)\n");
            return 2;
        }
    const PathBench::Rule rule{"one-free-side", PeerStepCost, PeerOptimalCosts, false};
    return PathBench::RunGridPathBench(
        argc, argv, "grid_path_jps",
        [](const PathBench::Workload& work, const PathBench::Options&) { return std::make_unique<JpsSolver>(work); },
        &rule);
}
