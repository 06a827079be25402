#pragma once

#include "platform/path/GridMap.hpp"
#include "platform/path/GridSearch.hpp"

#include <string>
#include <vector>

// The files of one path-finding workload (a grid, its queries and their optimal costs), as the
// search benchmark and its side-by-side peer read them.
namespace PathBench {

struct Query {
    Platform::GridCell start;
    Platform::GridCell goal;
};

struct Workload {
    Platform::GridMap grid;
    std::vector<Query> queries;
    std::vector<double> expected;
};

// Each returns false and names the file, the line and what was wrong.
bool ReadGridFile(const std::string& path, Platform::GridMap& grid, std::string& error);
bool ReadQueryFile(const std::string& path, const Platform::GridMap& grid, std::vector<Query>& queries,
                   std::string& error);
bool ReadExpectedFile(const std::string& path, size_t count, std::vector<double>& costs, std::string& error);

// round(cost * 1000) summed: a summary that tolerates differences in the last bits.
long long ChecksumMilli(const std::vector<double>& costs);

// A step from one cell to the next is legal: a neighbour under the connectivity, walkable, and a
// diagonal step with both orthogonal cells it passes walkable. Returns the step's cost, or a
// negative value for an illegal step.
double StepCost(const Platform::GridMap& grid, Platform::GridConnectivity connectivity, Platform::GridCell from,
                Platform::GridCell to);

}  // namespace PathBench
