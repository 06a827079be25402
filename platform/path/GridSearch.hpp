#pragma once

#include "platform/path/GridMap.hpp"

#include <cstdint>
#include <vector>

namespace Platform {

struct GridCell {
    int x = 0;
    int y = 0;
    bool operator==(const GridCell& other) const { return x == other.x && y == other.y; }
    bool operator!=(const GridCell& other) const { return !(*this == other); }
};

// Four: the orthogonal moves, each costing 1. Eight: also the diagonal moves, costing sqrt(2),
// each allowed only when both orthogonal cells it passes are walkable (no cutting corners, no
// squeezing between two diagonally touching blocks).
enum class GridConnectivity { Four, Eight };
enum class GridHeuristic { Manhattan, Octile, Euclid };

// Optimal shortest paths on a GridMap. With eight neighbours it runs a jump-point search: on a
// grid of uniform cost most cells lie on straight runs that no optimal path needs to branch from,
// so it skips along them and only puts the cells where a path may turn on the open list. With
// four neighbours (or when asked) it runs a plain A*. Both are optimal with an admissible
// heuristic (Manhattan overestimates diagonal moves, so it is exact only with four neighbours).
//
// One search at a time; the node arrays are reused between searches (a generation stamp resets
// them), so a search costs only the cells it touches. The map is read live: a change of its cells
// between two searches is seen by the second.
class GridSearch {
public:
    enum class Algorithm { Auto, AStar };

    explicit GridSearch(const GridMap& map, GridConnectivity connectivity = GridConnectivity::Eight,
                        GridHeuristic heuristic = GridHeuristic::Octile, Algorithm algorithm = Algorithm::Auto);

    // The cells from start to goal, both included. False (and no cells) when the start or the
    // goal is blocked or no path joins them.
    bool FindPath(GridCell start, GridCell goal, std::vector<GridCell>& cells);

    // Of the last search: the path's cost; how many cells were taken off the open list; and its
    // work, in tests: one per expanded cell, per diagonal step, per straight scan (its first
    // kByteSteps cells, tested one by one) and per word of 64 cells a longer scan tested at once.
    // A jump-point search expands few cells but may scan long open lines between them; the work
    // is what it cost, and what a frame's search budget counts.
    double Cost() const { return _cost; }
    int Expanded() const { return _expanded; }
    long Work() const { return _work; }

    GridConnectivity Connectivity() const { return _connectivity; }

    static constexpr double kSqrt2 = 1.41421356237309504880;

private:
    struct Node {
        double g;
        int32_t parent;
        uint32_t stamp;  // generation * 2, + 1 once closed
    };
    // 16 bytes: f decides the order exactly; g only breaks ties, so a float is enough for it.
    struct OpenEntry {
        double f;
        float g;
        int32_t node;
    };

    // The open list. Entries go into buckets by f (kBucketsPerCost to a unit of cost), each bucket
    // a small 4-ary heap in the exact order (lower f first, then the deeper entry). A search's f
    // never falls (the heuristic is consistent), and no entry lies further above the lowest one
    // than one jump can add (a bound from the map's longest line), so the buckets are a ring
    // visited in order from a cursor. Most buckets hold a handful of entries: a push or a pop costs a few
    // comparisons instead of a climb through one heap of every open entry.
    class OpenList {
    public:
        void Reset(size_t spread);
        bool Empty() const { return _size == 0; }
        void Push(const OpenEntry& entry);
        OpenEntry Pop();

    private:
        static constexpr double kBucketsPerCost = 16.0;
        std::vector<std::vector<OpenEntry>> _buckets;
        std::vector<size_t> _used;
        size_t _mask = 0;
        int64_t _cursor = -1;
        size_t _size = 0;
    };

    void Prepare();
    // A cell's column and row in the bordered map. A multiplication instead of a division: the
    // searches split indices all the time, and an integer division costs tens of cycles. Exact:
    // (index + 0.5) / stride lies at least half a stride's fraction away from a whole number, far
    // more than the product's rounding error for any map that fits in memory.
    void Coords(int index, int& x, int& y) const {
        y = static_cast<int>((index + 0.5) * _inverseStride);
        x = index - y * _stride;
    }
    double Heuristic(int index) const;
    double Distance(int from, int to) const;
    void Reach(int from, int to, double g);
    bool Seen(int index) const { return (_nodes[index].stamp >> 1) == _generation; }
    bool Closed(int index) const { return _nodes[index].stamp == _generation * 2 + 1; }

    void ExpandAStar(int index);
    void ExpandJump(int index);
    int JumpStraight(int index, int step);
    // The rest of a straight scan past its first kByteSteps cells.
    int JumpStraightBits(int index, int step);
    static constexpr int kByteSteps = 8;
    int JumpDiagonal(int index, int stepX, int stepY);
    void JumpFrom(int index, int stepX, int stepY);

    void BuildCells(int goal, std::vector<GridCell>& cells) const;

    const GridMap* _map;
    GridConnectivity _connectivity;
    GridHeuristic _heuristic;
    bool _jump;
    const uint8_t* _cells = nullptr;
    int _stride = 0;
    double _inverseStride = 0;
    int _goal = -1;
    int _goalX = 0;
    int _goalY = 0;
    uint32_t _generation = 0;
    std::vector<Node> _nodes;
    OpenList _open;
    double _cost = 0;
    int _expanded = 0;
    long _work = 0;
};

}  // namespace Platform
