// The peer for the search benchmark: Boost.Graph's astar_search on the same workloads, through
// the same harness and command line as grid_path_bench, so the two run side by side. Only this
// program links Boost; the game never does.
#include "GridPathHarness.hpp"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <cmath>
#include <cstdlib>

namespace {

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, double>>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

// Thrown by GoalVisitor to get out of astar_search, which otherwise runs until its queue is empty.
// Catching it is how Solve learns that the goal was reached.
struct FoundGoal {};

class GridHeuristic : public boost::astar_heuristic<Graph, double> {
public:
    GridHeuristic(int width, Vertex goal, Platform::GridHeuristic kind) : _width(width), _goal(goal), _kind(kind) {}
    double operator()(Vertex v) const {
        // A vertex id is y * _width + x, so % gives the column and / the row: with a width of 10,
        // vertex 23 is cell (3, 2). The casts come before the subtraction because Vertex is
        // unsigned and a negative difference would wrap.
        int dx = std::abs(static_cast<int>(v % _width) - static_cast<int>(_goal % _width));
        int dy = std::abs(static_cast<int>(v / _width) - static_cast<int>(_goal / _width));
        switch (_kind) {
            case Platform::GridHeuristic::Manhattan:
                return dx + dy;
            case Platform::GridHeuristic::Euclid:
                return std::sqrt(double(dx) * dx + double(dy) * dy);
            default:
                // Octile distance: the shorter axis is covered by diagonal steps, the rest by
                // straight ones. For dx = 5 and dy = 2 that is 5 + 0.414 * 2, about 5.83, the same
                // as three straight steps and two diagonal ones.
                return dx > dy ? dx + (Platform::GridSearch::kSqrt2 - 1) * dy
                               : dy + (Platform::GridSearch::kSqrt2 - 1) * dx;
        }
    }

private:
    int _width;
    Vertex _goal;
    Platform::GridHeuristic _kind;
};

class GoalVisitor : public boost::default_astar_visitor {
public:
    // Boost takes visitors by value and copies them, so the count goes through a pointer to the
    // caller's variable; a plain member would be counted in a copy and lost.
    GoalVisitor(Vertex goal, long* expanded) : _goal(goal), _expanded(expanded) {}
    // Runs when a vertex leaves the queue, so the goal itself is counted too. With a heuristic
    // that never overestimates, the goal's distance is final at this point; stopping when it is
    // first discovered could miss a cheaper way in.
    void examine_vertex(Vertex u, const Graph&) {  // NOLINT(readability-identifier-naming): Boost's name
        ++*_expanded;
        if (u == _goal) throw FoundGoal{};
    }

private:
    Vertex _goal;
    long* _expanded;
};

// Builds the graph once and keeps it for all queries. _pred and _dist are reused as well:
// astar_search resets them for every vertex at its start, so nothing carries over from the query
// before, and that reset is part of each query's time.
class BoostSolver final : public PathBench::Solver {
public:
    BoostSolver(const PathBench::Workload& work, const PathBench::Options& options)
        : _width(work.grid.Width()),
          _graph(static_cast<size_t>(work.grid.Width()) * work.grid.Height()),
          _heuristic(options.heuristic),
          _pred(num_vertices(_graph)),
          _dist(num_vertices(_graph)) {
        const Platform::GridMap& grid = work.grid;
        for (int y = 0; y < grid.Height(); ++y)
            for (int x = 0; x < grid.Width(); ++x) {
                if (!grid.IsWalkable(x, y)) continue;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        // StepCost is negative for the cell itself, for blocked or outside
                        // neighbours and for forbidden diagonals, so Index is only asked for legal
                        // targets. Edges are directed; the way back is added when the loop reaches
                        // the neighbour.
                        double cost = PathBench::StepCost(grid, options.connectivity, {x, y}, {x + dx, y + dy});
                        if (cost > 0) boost::add_edge(Index(x, y), Index(x + dx, y + dy), cost, _graph);
                    }
            }
    }

    bool Solve(const PathBench::Query& query, std::vector<Platform::GridCell>& cells, double& cost,
               long& expanded) override {
        Vertex start = Index(query.start.x, query.start.y);
        Vertex goal = Index(query.goal.x, query.goal.y);
        expanded = 0;
        cells.clear();
        try {
            boost::astar_search(
                _graph, start, GridHeuristic(_width, goal, _heuristic),
                boost::predecessor_map(
                    boost::make_iterator_property_map(_pred.begin(), get(boost::vertex_index, _graph)))
                    .distance_map(boost::make_iterator_property_map(_dist.begin(), get(boost::vertex_index, _graph)))
                    .visitor(GoalVisitor(goal, &expanded)));
        } catch (const FoundGoal&) {
            // Predecessors lead from the goal back to the start, hence the reversal below. The
            // test follows the push so that the start is included; when start and goal are the
            // same cell, the path is that one cell.
            for (Vertex v = goal;; v = _pred[v]) {
                cells.push_back({static_cast<int>(v % _width), static_cast<int>(v / _width)});
                if (v == start) break;
            }
            std::reverse(cells.begin(), cells.end());
            cost = _dist[goal];
            return true;
        }
        // A normal return from astar_search means the queue ran empty without the goal being
        // examined: there is no path.
        cost = 0;
        return false;
    }

private:
    // The cast comes first so that the product is computed in Vertex's type and not in int.
    Vertex Index(int x, int y) const { return static_cast<Vertex>(y) * _width + x; }

    int _width;
    // Must stay declared before _pred and _dist, whose sizes are taken from it during
    // construction.
    Graph _graph;
    Platform::GridHeuristic _heuristic;
    std::vector<Vertex> _pred;
    std::vector<double> _dist;
};

}  // namespace

int main(int argc, char** argv) {
    return PathBench::RunGridPathBench(argc, argv, "grid_path_boost",
                                       [](const PathBench::Workload& work, const PathBench::Options& options) {
                                           // Called inside the harness's build timer, so filling
                                           // the graph counts as build time and not as query time.
                                           return std::make_unique<BoostSolver>(work, options);
                                       });
}
