// The peer for the search benchmark: Boost.Graph's A* on the same workloads, through the same
// harness and command line as grid_path_bench, so the two run side by side. Only this program
// links Boost; the game never does.
//
// The peer is given its best footing: the grid becomes a compressed-sparse-row graph once, when
// the solver is built (timed as the build, like the game's own search), and every property map
// (colour, distance, rank, predecessor) is a plain array allocated once and reused. A query runs
// `astar_search_no_init` and afterwards puts back only the entries it touched, so no query pays
// for the whole grid.
#include "GridPathHarness.hpp"

#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

struct EdgeWeight {
    double weight = 0;
};

using Graph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, EdgeWeight, boost::no_property,
                                                 std::uint32_t, std::uint32_t>;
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

// Counts expansions, stops at the goal and remembers every vertex the search wrote to, so that
// the maps can be put back afterwards.
class GoalVisitor : public boost::default_astar_visitor {
public:
    GoalVisitor(Vertex goal, long* expanded, std::vector<Vertex>* touched)
        : _goal(goal), _expanded(expanded), _touched(touched) {}
    void discover_vertex(Vertex u, const Graph&) {  // NOLINT(readability-identifier-naming): Boost's name
        _touched->push_back(u);
    }
    void examine_vertex(Vertex u, const Graph&) {  // NOLINT(readability-identifier-naming): Boost's name
        ++*_expanded;
        if (u == _goal) throw FoundGoal{};
    }

private:
    Vertex _goal;
    long* _expanded;
    std::vector<Vertex>* _touched;
};

Graph BuildGraph(const Platform::GridMap& grid, Platform::GridConnectivity connectivity) {
    std::vector<std::pair<Vertex, Vertex>> edges;
    std::vector<EdgeWeight> weights;
    auto index = [&](int x, int y) { return static_cast<Vertex>(y) * static_cast<Vertex>(grid.Width()) + x; };
    for (int y = 0; y < grid.Height(); ++y)
        for (int x = 0; x < grid.Width(); ++x) {
            if (!grid.IsWalkable(x, y)) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    double cost = PathBench::StepCost(grid, connectivity, {x, y}, {x + dx, y + dy});
                    if (cost <= 0) continue;
                    edges.emplace_back(index(x, y), index(x + dx, y + dy));
                    weights.push_back({cost});
                }
        }
    // The edges come out sorted by source vertex, as the sorted-edges constructor wants them.
    return Graph(boost::edges_are_sorted, edges.begin(), edges.end(), weights.begin(),
                 static_cast<Vertex>(grid.Width()) * static_cast<Vertex>(grid.Height()));
}

class BoostSolver final : public PathBench::Solver {
public:
    BoostSolver(const PathBench::Workload& work, const PathBench::Options& options)
        : _width(work.grid.Width()),
          _graph(BuildGraph(work.grid, options.connectivity)),
          _heuristic(options.heuristic),
          _pred(num_vertices(_graph)),
          _dist(num_vertices(_graph), kInf),
          _rank(num_vertices(_graph), kInf),
          _color(num_vertices(_graph), boost::white_color) {
        for (Vertex v = 0; v < num_vertices(_graph); ++v) _pred[v] = v;
        _touched.reserve(num_vertices(_graph));
    }

    bool Solve(const PathBench::Query& query, std::vector<Platform::GridCell>& cells, double& cost,
               long& expanded) override {
        Vertex start = Index(query.start.x, query.start.y);
        Vertex goal = Index(query.goal.x, query.goal.y);
        GridHeuristic heuristic(_width, goal, _heuristic);
        expanded = 0;
        cells.clear();
        _touched.clear();
        _touched.push_back(start);
        _dist[start] = 0;
        _rank[start] = heuristic(start);
        bool found = false;
        try {
            boost::astar_search_no_init(_graph, start, heuristic,
                                        boost::visitor(GoalVisitor(goal, &expanded, &_touched))
                                            .predecessor_map(_pred.data())
                                            .distance_map(_dist.data())
                                            .rank_map(_rank.data())
                                            .color_map(_color.data())
                                            .weight_map(get(&EdgeWeight::weight, _graph))
                                            .vertex_index_map(get(boost::vertex_index, _graph)));
        } catch (const FoundGoal&) {
            found = true;
        }
        cost = 0;
        if (found) {
            for (Vertex v = goal;; v = _pred[v]) {
                cells.push_back({static_cast<int>(v % _width), static_cast<int>(v / _width)});
                if (v == start) break;
            }
            std::reverse(cells.begin(), cells.end());
            cost = _dist[goal];
        }
        for (Vertex v : _touched) {
            _pred[v] = v;
            _dist[v] = kInf;
            _rank[v] = kInf;
            _color[v] = boost::white_color;
        }
        return found;
    }

private:
    static constexpr double kInf = std::numeric_limits<double>::infinity();

    Vertex Index(int x, int y) const { return static_cast<Vertex>(y) * static_cast<Vertex>(_width) + x; }

    int _width;
    Graph _graph;
    Platform::GridHeuristic _heuristic;
    std::vector<Vertex> _pred;
    std::vector<double> _dist;
    std::vector<double> _rank;
    std::vector<boost::default_color_type> _color;
    std::vector<Vertex> _touched;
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
