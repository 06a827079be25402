/*
 * Loads the text files of a workload and holds the movement rule and checksum used with them. The
 * grid is read first, because the query reader checks each start and goal against it, and the
 * number of queries then decides how many costs the expected file must hold. Each reader stops at
 * the first problem, so its output is complete only when it returns true. StepCost serves both to
 * build the Boost graph and to check finished paths, which keeps the two on the same rule.
 */
#include "GridPathWorkload.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace PathBench {

bool ReadGridFile(const std::string& path, Platform::GridMap& grid, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "--grid " + path + ": cannot open the file";
        return false;
    }
    std::string what;
    if (!Platform::ReadGridText(in, grid, what)) {
        error = "--grid " + path + ": " + what;
        return false;
    }
    return true;
}

bool ReadQueryFile(const std::string& path, const Platform::GridMap& grid, std::vector<Query>& queries,
                   std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "--queries " + path + ": cannot open the file";
        return false;
    }
    queries.clear();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Blank lines are skipped but still counted, so the number in a message is the line's
        // place in the file. A lone "\r" is a blank line of a file with CRLF endings, as getline
        // removes only the "\n".
        if (line.empty() || line == "\r") continue;
        std::istringstream fields(line);
        Query q;
        std::string rest;
        // The second read has to fail: "1 2 3 4 5" is refused for its fifth field, while a
        // trailing "\r" counts as white space and passes.
        if (!(fields >> q.start.x >> q.start.y >> q.goal.x >> q.goal.y) || (fields >> rest)) {
            error = "--queries " + path + ": line " + std::to_string(number) + ": expected \"sx sy gx gy\"";
            return false;
        }
        // Solvers rely on this: BoostSolver turns the coordinates into a vertex id without a check
        // of its own.
        if (!grid.IsWalkable(q.start.x, q.start.y) || !grid.IsWalkable(q.goal.x, q.goal.y)) {
            error = "--queries " + path + ": line " + std::to_string(number) +
                    ": start or goal is outside the grid or on a blocked cell";
            return false;
        }
        queries.push_back(q);
    }
    if (queries.empty()) {
        error = "--queries " + path + ": no queries in the file";
        return false;
    }
    return true;
}

bool ReadExpectedFile(const std::string& path, size_t count, std::vector<double>& costs, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "--expected " + path + ": cannot open the file";
        return false;
    }
    costs.clear();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line == "\r") continue;
        std::istringstream fields(line);
        double cost = 0;
        // Only the first field counts, and further columns are ignored. Zero is allowed, being the
        // cost when start and goal are the same.
        if (!(fields >> cost) || !std::isfinite(cost) || cost < 0) {
            error = "--expected " + path + ": line " + std::to_string(number) + ": expected a cost first";
            return false;
        }
        costs.push_back(cost);
    }
    // Costs belong to queries by position alone, so one missing line would shift all that follow.
    if (costs.size() != count) {
        error = "--expected " + path + ": " + std::to_string(costs.size()) + " costs for " + std::to_string(count) +
                " queries";
        return false;
    }
    return true;
}

long long ChecksumMilli(const std::vector<double>& costs) {
    long long sum = 0;
    // Rounding comes before adding, so the sum does not depend on the order: 2.414213 and 3.0 give
    // 2414 + 3000 = 5414.
    for (double cost : costs) sum += std::llround(cost * 1000.0);
    return sum;
}

// from is not checked; the caller must pass a walkable cell. Verify does so by starting at a
// checked query cell and stopping at the first illegal step.
double StepCost(const Platform::GridMap& grid, Platform::GridConnectivity connectivity, Platform::GridCell from,
                Platform::GridCell to) {
    int dx = to.x - from.x, dy = to.y - from.y;
    if (std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0)) return -1;
    if (!grid.IsWalkable(to.x, to.y)) return -1;
    if (dx == 0 || dy == 0) return 1.0;
    if (connectivity != Platform::GridConnectivity::Eight) return -1;
    // No cutting of corners: going from (2, 2) to (3, 3) needs both (3, 2) and (2, 3) walkable.
    // The way back tests the same two cells.
    if (!grid.IsWalkable(from.x + dx, from.y) || !grid.IsWalkable(from.x, from.y + dy)) return -1;
    return Platform::GridSearch::kSqrt2;
}

}  // namespace PathBench
