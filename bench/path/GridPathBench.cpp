#include "GridPathHarness.hpp"
#include "platform/path/GridSearch.hpp"

// The game's own grid search on a workload: grid_path_bench --grid F --queries F --expected F
// --conn 4|8 [...]. Prints one JSON line (see bench/README.md).
namespace {

class OwnSolver final : public PathBench::Solver {
public:
    OwnSolver(const PathBench::Workload& work, const PathBench::Options& options)
        : _search(work.grid, options.connectivity, options.heuristic) {}

    bool Solve(const PathBench::Query& query, std::vector<Platform::GridCell>& cells, double& cost,
               long& expanded) override {
        bool found = _search.FindPath(query.start, query.goal, cells);
        cost = _search.Cost();
        expanded = _search.Expanded();
        return found;
    }

private:
    Platform::GridSearch _search;
};

}  // namespace

int main(int argc, char** argv) {
    return PathBench::RunGridPathBench(argc, argv, "grid_path_bench",
                                       [](const PathBench::Workload& work, const PathBench::Options& options) {
                                           return std::make_unique<OwnSolver>(work, options);
                                       });
}
