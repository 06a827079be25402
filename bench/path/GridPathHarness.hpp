#pragma once

#include "GridPathWorkload.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PathBench {

struct Options {
    std::string grid;
    std::string queries;
    std::string expected;
    Platform::GridConnectivity connectivity = Platform::GridConnectivity::Eight;
    Platform::GridHeuristic heuristic = Platform::GridHeuristic::Octile;
    std::string heuristicName;
    int rounds = 5;
    int warmup = 1;
    long limit = -1;
};

// One path-finder under test. Solve runs one query from scratch (reset, search, the path as a
// list of cells from start to goal) and gives its cost and expanded-node count.
class Solver {
public:
    virtual ~Solver() = default;
    virtual bool Solve(const Query& query, std::vector<Platform::GridCell>& cells, double& cost, long& expanded) = 0;
};

using SolverFactory = std::function<std::unique_ptr<Solver>(const Workload&, const Options&)>;

// How a program's answers are checked. By default the game's rule (StepCost) against the costs of
// the expected file. A peer whose rule differs (another diagonal rule) gives its own step cost and
// the optimal costs of the workload's queries under that rule (computed before the timing
// starts); its answers are then checked against those. A peer that does not promise optimal
// paths (exact = false) must still give legal ones; those longer than the optimum are counted
// and reported ("longer_than_optimal", "mean_excess") instead of failing the run.
struct Rule {
    std::string name;
    std::function<double(const Platform::GridMap&, Platform::GridCell, Platform::GridCell)> stepCost;
    std::function<std::vector<double>(const Workload&)> optimalCosts;
    bool exact = true;
};

// The whole program: parse the command line, load (untimed), build the solver (timed once),
// verify every query, time the rounds, print one JSON line. Returns the exit code: 0 all right,
// 1 a query wrong, 2 bad input (one line on standard error naming it).
// With a rule, the answers are checked under it instead of the game's.
int RunGridPathBench(int argc, char** argv, const char* program, const SolverFactory& factory,
                     const Rule* rule = nullptr);

}  // namespace PathBench
