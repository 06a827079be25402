/*
 * Checks grid path search for legal steps, optimal cost and correct failure, and the text reader
 * for its error messages. Paths are judged in two independent ways: their steps are walked and
 * priced again by a helper, and the reported cost is compared with stored optimal costs. Larger
 * fixture files cover many ordinary queries, while tiny grids written as text pin down the corner
 * rule. One search object is reused across queries and across map edits, so results must not
 * depend on what an earlier search left behind.
 */
#include "platform/path/GridSearch.hpp"

#include "platform/path/GridMap.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// A parse failure is recorded without stopping the test, and the map is then returned as the
// reader left it.
GridMap GridFromText(const std::string& text) {
    std::istringstream in(text);
    GridMap map;
    std::string error;
    EXPECT_TRUE(ReadGridText(in, map, error)) << error;
    return map;
}

// The steps of a path are legal moves under the corner rule; returns their summed cost.
double WalkedCost(const GridMap& map, GridConnectivity connectivity, const std::vector<GridCell>& cells) {
    // A path of one cell, or none, has no steps and costs 0.
    double sum = 0;
    for (size_t i = 1; i < cells.size(); ++i) {
        int dx = cells[i].x - cells[i - 1].x, dy = cells[i].y - cells[i - 1].y;
        EXPECT_TRUE(std::abs(dx) <= 1 && std::abs(dy) <= 1 && (dx || dy)) << "step " << i;
        EXPECT_TRUE(map.IsWalkable(cells[i].x, cells[i].y)) << "step " << i;
        if (dx && dy) {
            EXPECT_EQ(connectivity, GridConnectivity::Eight);
            // Going from (0, 0) to (1, 1) needs both (1, 0) and (0, 1) open.
            EXPECT_TRUE(map.IsWalkable(cells[i - 1].x + dx, cells[i - 1].y) &&
                        map.IsWalkable(cells[i - 1].x, cells[i - 1].y + dy))
                << "diagonal step " << i << " cuts a corner";
            sum += GridSearch::kSqrt2;
        } else {
            sum += 1;
        }
    }
    return sum;
}

// Every query of the 64 × 64 workload, against the optimal costs of an exact Dijkstra, for both
// connectivities and both algorithms (the jump-point search and the plain A* it is checked by).
TEST(GridSearchTest, FixtureCostsAreOptimal) {
    const std::string dir = Testing::SourcePath("tests/fixtures/path/");
    std::ifstream gridFile(dir + "grid_64.txt");
    GridMap map;
    std::string error;
    ASSERT_TRUE(ReadGridText(gridFile, map, error)) << error;
    std::vector<std::vector<int>> queries;
    std::ifstream queryFile(dir + "queries_64.txt");
    // Reads four numbers at a time and stops at the first incomplete group.
    for (int sx, sy, gx, gy; queryFile >> sx >> sy >> gx >> gy;) queries.push_back({sx, sy, gx, gy});
    // Stops here if the file is absent or short; with no queries the loops below would pass
    // without testing anything.
    ASSERT_EQ(queries.size(), 1000u);

    struct Case {
        GridConnectivity connectivity;
        GridSearch::Algorithm algorithm;
        const char* expected;
    };
    // The two eight-way cases share one file of expected costs, because both algorithms must reach
    // the same optimum even if their paths differ.
    for (const Case& c : {Case{GridConnectivity::Four, GridSearch::Algorithm::Auto, "expected_64_c4.txt"},
                          Case{GridConnectivity::Eight, GridSearch::Algorithm::Auto, "expected_64_c8.txt"},
                          Case{GridConnectivity::Eight, GridSearch::Algorithm::AStar, "expected_64_c8.txt"}}) {
        std::ifstream expectedFile(dir + c.expected);
        // The heuristic has to fit the connectivity. Manhattan would price a diagonal step at 2
        // where it costs about 1.414, and such an overestimate can lose the optimal path.
        GridSearch search(map, c.connectivity,
                          c.connectivity == GridConnectivity::Four ? GridHeuristic::Manhattan : GridHeuristic::Octile,
                          c.algorithm);
        std::vector<GridCell> cells;
        int wrong = 0;
        for (const auto& q : queries) {
            // Line n of the expected file belongs to query n, so exactly one line must be read per
            // query.
            std::string line;
            std::getline(expectedFile, line);
            double expected = std::stod(line);
            // Fatal on failure, because front() and back() below need a path that is not empty.
            ASSERT_TRUE(search.FindPath({q[0], q[1]}, {q[2], q[3]}, cells)) << c.expected << " " << line;
            EXPECT_EQ(cells.front(), (GridCell{q[0], q[1]}));
            EXPECT_EQ(cells.back(), (GridCell{q[2], q[3]}));
            // The tolerance absorbs rounding, as straight and diagonal costs may be summed in a
            // different order.
            EXPECT_NEAR(WalkedCost(map, c.connectivity, cells), search.Cost(), 1e-6);
            // Mismatches are counted and reported once per case, so a broken search does not print
            // a thousand failures.
            if (std::fabs(search.Cost() - expected) > 1e-6) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << c.expected << (c.algorithm == GridSearch::Algorithm::AStar ? " (A*)" : "");
    }
}

// Small grids where the corner rule decides the answer.
TEST(GridSearchTest, CornerRuleAndUnreachableGoals) {
    struct Case {
        const char* grid;
        GridCell start, goal;
        bool found;
        double cost;
    };
    // The text gives width and height, then rows from y = 0 down. In the case that costs 6, the
    // route is (0,0), (0,1), (0,2), (1,2), (2,2), (2,1), (2,0): cutting diagonally past the wall's
    // end at (1,1) would clip its corner.
    const Case cases[] = {
        // Open: one diagonal.
        {"2 2\n..\n..\n", {0, 0}, {1, 1}, true, GridSearch::kSqrt2},
        // One block beside the diagonal: no cutting its corner, two straight steps.
        {"2 2\n.#\n..\n", {0, 0}, {1, 1}, true, 2.0},
        // Two diagonally touching blocks: no squeezing between them.
        {"2 2\n.#\n#.\n", {0, 0}, {1, 1}, false, 0.0},
        // A wall with no gap.
        {"3 3\n.#.\n.#.\n.#.\n", {0, 0}, {2, 2}, false, 0.0},
        // Around the end of a wall: the corner rule keeps every step orthogonal.
        {"3 3\n.#.\n.#.\n...\n", {0, 0}, {2, 0}, true, 6.0},
        // Start equals goal.
        {"1 1\n.\n", {0, 0}, {0, 0}, true, 0.0},
        // Blocked goal.
        {"2 1\n.#\n", {0, 0}, {1, 0}, false, 0.0},
    };
    for (const Case& c : cases) {
        GridMap map = GridFromText(c.grid);
        for (GridSearch::Algorithm algorithm : {GridSearch::Algorithm::Auto, GridSearch::Algorithm::AStar}) {
            GridSearch search(map, GridConnectivity::Eight, GridHeuristic::Octile, algorithm);
            std::vector<GridCell> cells;
            EXPECT_EQ(search.FindPath(c.start, c.goal, cells), c.found) << c.grid;
            if (c.found) {
                EXPECT_NEAR(search.Cost(), c.cost, 1e-9) << c.grid;
            } else {
                EXPECT_TRUE(cells.empty());
            }
        }
    }
}

TEST(GridSearchTest, SeesObstaclesAddedAndRemovedBetweenSearches) {
    GridMap map(5, 1);
    // Built once, before the edits, so the later searches must notice changes to the map by
    // themselves.
    GridSearch search(map);
    std::vector<GridCell> cells;
    ASSERT_TRUE(search.FindPath({0, 0}, {4, 0}, cells));
    // The grid is one row high, so blocking cell 2 leaves no way round. Obstacles on a cell are
    // counted: two additions need two removals before it opens.
    map.AddObstacle(2, 0);
    map.AddObstacle(2, 0);
    EXPECT_FALSE(search.FindPath({0, 0}, {4, 0}, cells));
    map.RemoveObstacle(2, 0);
    EXPECT_FALSE(search.FindPath({0, 0}, {4, 0}, cells)) << "one of two overlapping obstacles still covers it";
    map.RemoveObstacle(2, 0);
    EXPECT_TRUE(search.FindPath({0, 0}, {4, 0}, cells));
    // Both end cells belong to the path, so x = 0 to 4 gives five.
    EXPECT_EQ(cells.size(), 5u);
}

TEST(GridSearchTest, GridTextErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "empty grid file"},
        {"3\n...\n", "line 1: expected \"width height\""},
        {"0 2\n", "line 1: width and height must be between 1"},
        {"3 2\n...\n..\n", "line 3: row has 2 characters, expected 3"},
        {"3 2\n...\n", "line 3: missing row"},
        {"3 1\n.x.\n", "line 2, column 2: unexpected character 'x'"},
        {"1 1\n.\n#\n", "text after the last row"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        GridMap map;
        std::string error;
        EXPECT_FALSE(ReadGridText(in, map, error)) << c.text;
        // Matches part of the message, which lets the upper size limit stay out of this table.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
