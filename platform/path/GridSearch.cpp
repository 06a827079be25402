#include "platform/path/GridSearch.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Platform {

GridSearch::GridSearch(const GridMap& map, GridConnectivity connectivity, GridHeuristic heuristic, Algorithm algorithm)
    : _map(&map),
      _connectivity(connectivity),
      _heuristic(heuristic),
      _jump(connectivity == GridConnectivity::Eight && algorithm == Algorithm::Auto) {}

void GridSearch::Prepare() {
    _cells = _map->PaddedCells();
    _stride = _map->Stride();
    _inverseStride = 1.0 / _stride;
    if (_nodes.size() != _map->PaddedSize()) {
        _nodes.assign(_map->PaddedSize(), Node{0.0, -1, 0});
        _generation = 0;
    }
    ++_generation;
    // The stamp holds generation * 2 + 1; start over before it would wrap.
    if (_generation >= (UINT32_MAX >> 1)) {
        for (Node& node : _nodes) node.stamp = 0;
        _generation = 1;
    }
    // An entry's f lies at most the cost of one jump plus what the heuristic can grow along it
    // above the f of the cell it was reached from: with every heuristic here, under four times
    // the longest line of the bordered map.
    _open.Reset(4 * static_cast<size_t>(std::max(_stride, static_cast<int>(_map->PaddedSize()) / _stride)) + 4);
}

double GridSearch::Heuristic(int index) const {
    int x, y;
    Coords(index, x, y);
    int dx = std::abs(x - _goalX);
    int dy = std::abs(y - _goalY);
    switch (_heuristic) {
        case GridHeuristic::Manhattan:
            return dx + dy;
        case GridHeuristic::Euclid:
            return std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
        case GridHeuristic::Octile:
        default:
            return dx > dy ? dx + (kSqrt2 - 1.0) * dy : dy + (kSqrt2 - 1.0) * dx;
    }
}

// The cost of the straight or diagonal run between two cells of one jump.
double GridSearch::Distance(int from, int to) const {
    int fromX, fromY, toX, toY;
    Coords(from, fromX, fromY);
    Coords(to, toX, toY);
    int dx = std::abs(fromX - toX);
    int dy = std::abs(fromY - toY);
    return dx > dy ? dx + (kSqrt2 - 1.0) * dy : dy + (kSqrt2 - 1.0) * dx;
}

namespace {

// Before in the open list: the lower f; among equal f the deeper entry (larger g), which heads
// for the goal instead of widening a front of equal estimates.
template <typename Entry>
bool Before(const Entry& a, const Entry& b) {
    return a.f < b.f || (a.f == b.f && a.g > b.g);
}

}  // namespace

namespace {

// A 4-ary heap over a vector: half the levels of a binary one, and the four children of an entry
// share a cache line.
template <typename Entry>
void HeapPush(std::vector<Entry>& heap, const Entry& entry) {
    heap.push_back(entry);
    size_t child = heap.size() - 1;
    while (child > 0) {
        size_t parent = (child - 1) / 4;
        if (!Before(entry, heap[parent])) break;
        heap[child] = heap[parent];
        child = parent;
    }
    heap[child] = entry;
}

template <typename Entry>
Entry HeapPop(std::vector<Entry>& heap) {
    Entry top = heap.front();
    Entry last = heap.back();
    heap.pop_back();
    const size_t size = heap.size();
    if (size == 0) return top;
    size_t hole = 0;
    for (;;) {
        size_t first = hole * 4 + 1;
        if (first >= size) break;
        size_t best = first;
        size_t end = first + 4 < size ? first + 4 : size;
        for (size_t c = first + 1; c < end; ++c)
            if (Before(heap[c], heap[best])) best = c;
        if (!Before(heap[best], last)) break;
        heap[hole] = heap[best];
        hole = best;
    }
    heap[hole] = last;
    return top;
}

}  // namespace

void GridSearch::OpenList::Reset(size_t spread) {
    size_t wanted = 1;
    while (static_cast<double>(wanted) < static_cast<double>(spread) * kBucketsPerCost + 2) wanted <<= 1;
    if (_buckets.size() != wanted) {
        _buckets.assign(wanted, {});
        _used.clear();
    }
    for (size_t bucket : _used) _buckets[bucket].clear();
    _used.clear();
    _mask = wanted - 1;
    _cursor = -1;
    _size = 0;
}

void GridSearch::OpenList::Push(const OpenEntry& entry) {
    auto bucket = static_cast<int64_t>(entry.f * kBucketsPerCost);
    // The first entry sets the cursor; one that rounding puts a hair below the lowest f goes into
    // the cursor's bucket, whose heap still orders it exactly.
    if (_cursor < 0 || (_size == 0 && bucket > _cursor)) _cursor = bucket;
    if (bucket < _cursor) bucket = _cursor;
    std::vector<OpenEntry>& heap = _buckets[static_cast<size_t>(bucket) & _mask];
    if (heap.empty()) _used.push_back(static_cast<size_t>(bucket) & _mask);
    HeapPush(heap, entry);
    ++_size;
}

GridSearch::OpenEntry GridSearch::OpenList::Pop() {
    while (_buckets[static_cast<size_t>(_cursor) & _mask].empty()) ++_cursor;
    --_size;
    return HeapPop(_buckets[static_cast<size_t>(_cursor) & _mask]);
}

void GridSearch::Reach(int from, int to, double g) {
    Node& node = _nodes[to];
    if (Seen(to)) {
        if (Closed(to) || g >= node.g) return;
    }
    node.g = g;
    node.parent = from;
    node.stamp = _generation * 2;
    _open.Push(OpenEntry{g + Heuristic(to), static_cast<float>(g), to});
}

bool GridSearch::FindPath(GridCell start, GridCell goal, std::vector<GridCell>& cells) {
    cells.clear();
    _cost = 0;
    _expanded = 0;
    _work = 0;
    if (!_map->IsWalkable(start.x, start.y) || !_map->IsWalkable(goal.x, goal.y)) return false;
    Prepare();
    int from = _map->PaddedIndex(start.x, start.y);
    _goal = _map->PaddedIndex(goal.x, goal.y);
    _goalX = goal.x + 1;
    _goalY = goal.y + 1;

    Node& first = _nodes[from];
    first.g = 0;
    first.parent = -1;
    first.stamp = _generation * 2;
    _open.Push(OpenEntry{Heuristic(from), 0.0f, from});

    while (!_open.Empty()) {
        OpenEntry entry = _open.Pop();
        Node& node = _nodes[entry.node];
        // A node is pushed again when a cheaper way to it turns up. The cheaper entry has the lower
        // f and leaves the list first (the heuristic is consistent), so an older entry finds its
        // node closed.
        if (node.stamp != _generation * 2) continue;
        node.stamp = _generation * 2 + 1;
        ++_expanded;
        ++_work;
        if (entry.node == _goal) {
            _cost = node.g;
            BuildCells(_goal, cells);
            return true;
        }
        if (_jump)
            ExpandJump(entry.node);
        else
            ExpandAStar(entry.node);
    }
    return false;
}

void GridSearch::ExpandAStar(int index) {
    const uint8_t* c = _cells;
    const int s = _stride;
    const double g = _nodes[index].g;
    const int straight[4] = {1, -1, s, -s};
    for (int step : straight)
        if (c[index + step]) Reach(index, index + step, g + 1.0);
    if (_connectivity != GridConnectivity::Eight) return;
    for (int dy : {s, -s})
        for (int dx : {1, -1})
            if (c[index + dx] && c[index + dy] && c[index + dx + dy]) Reach(index, index + dx + dy, g + kSqrt2);
}

namespace {

// Along one line of the bordered grid (a row, or a column), from position `from` (exclusive)
// in one direction: the first position that is blocked on the line itself, or where a cell
// opens on one of the two neighbouring lines `a` and `b` whose predecessor on that line (the
// cell one step back) is blocked. Tests 64 cells per word; the blocked border ends every scan.
int ScanForward(const uint64_t* line, const uint64_t* a, const uint64_t* b, int from, long& words) {
    int w = (from + 1) >> 6;
    uint64_t keep = ~uint64_t{0} << ((from + 1) & 63);
    for (;; ++w, keep = ~uint64_t{0}) {
        ++words;
        const uint64_t aw = a[w], bw = b[w];
        // Bit p of the shifted words is the cell at p - 1.
        const uint64_t aBack = (aw << 1) | (w > 0 ? a[w - 1] >> 63 : 0);
        const uint64_t bBack = (bw << 1) | (w > 0 ? b[w - 1] >> 63 : 0);
        const uint64_t stop = (~line[w] | (aw & ~aBack) | (bw & ~bBack)) & keep;
        if (stop) return (w << 6) + __builtin_ctzll(stop);
    }
}

int ScanBackward(const uint64_t* line, const uint64_t* a, const uint64_t* b, int count, int from, long& words) {
    int w = (from - 1) >> 6;
    uint64_t keep = ~uint64_t{0} >> (63 - ((from - 1) & 63));
    for (;; --w, keep = ~uint64_t{0}) {
        ++words;
        const uint64_t aw = a[w], bw = b[w];
        // Bit p of the shifted words is the cell at p + 1.
        const uint64_t aBack = (aw >> 1) | (w + 1 < count ? a[w + 1] << 63 : 0);
        const uint64_t bBack = (bw >> 1) | (w + 1 < count ? b[w + 1] << 63 : 0);
        const uint64_t stop = (~line[w] | (aw & ~aBack) | (bw & ~bBack)) & keep;
        if (stop) return (w << 6) + 63 - __builtin_clzll(stop);
    }
}

}  // namespace

// From a cell, straight along a row or column: stops at the goal, or at a cell beside which a
// cell opens that the previous row could not reach diagonally (a forced neighbour: with no
// corner cutting, the only reason an optimal path would turn there). -1 when it runs into a
// block. The first few cells go byte by byte (among obstacles most scans end there; they count
// as one test); a longer scan goes on over the map's bit rows and columns, a word of cells at a
// time: on open ground most scans run far, and byte by byte they were most of a search's time.
// Inlined into its callers, where the step is often a constant.
[[gnu::always_inline]] inline int GridSearch::JumpStraight(int index, int step) {
    const uint8_t* c = _cells;
    const int side = (step == 1 || step == -1) ? _stride : 1;
    const int end = index + kByteSteps * step;
    ++_work;
    do {
        index += step;
        if (!c[index]) return -1;
        if (index == _goal || (c[index + side] && !c[index + side - step]) ||
            (c[index - side] && !c[index - side - step]))
            return index;
    } while (index != end);
    return JumpStraightBits(index, step);
}

int GridSearch::JumpStraightBits(int index, int step) {
    const int s = _stride;
    int x, y;
    Coords(index, x, y);
    const bool alongRow = step == 1 || step == -1;
    const int from = alongRow ? x : y;
    const int lineAt = alongRow ? y : x;
    const uint64_t* line = alongRow ? _map->RowBits(y) : _map->ColumnBits(x);
    const uint64_t* a = alongRow ? _map->RowBits(y + 1) : _map->ColumnBits(x + 1);
    const uint64_t* b = alongRow ? _map->RowBits(y - 1) : _map->ColumnBits(x - 1);
    const bool forward = step > 0;
    const int stop = forward ? ScanForward(line, a, b, from, _work)
                             : ScanBackward(line, a, b, alongRow ? _map->RowWords() : _map->ColumnWords(), from, _work);
    // The goal on this line before (or at) the stop ends the scan there.
    const int goalOnLine = alongRow ? (_goalY == lineAt ? _goalX : -1) : (_goalX == lineAt ? _goalY : -1);
    if (goalOnLine >= 0 &&
        (forward ? goalOnLine > from && goalOnLine <= stop : goalOnLine < from && goalOnLine >= stop)) {
        return _goal;
    }
    const int found = index + (stop - from) * (alongRow ? 1 : s);
    return _cells[found] ? found : -1;
}

// Diagonal runs have no forced neighbours under the corner rule (both cells the move passes are
// open, so every detour around the moved-from cell is as short); a cell on a diagonal run is a
// jump point when one of its two straight runs finds one.
int GridSearch::JumpDiagonal(int index, int stepX, int stepY) {
    const uint8_t* c = _cells;
    for (;;) {
        index += stepX + stepY;
        ++_work;
        if (index == _goal) return index;
        if (JumpStraight(index, stepX) >= 0 || JumpStraight(index, stepY) >= 0) return index;
        if (!(c[index + stepX] && c[index + stepY] && c[index + stepX + stepY])) return -1;
    }
}

void GridSearch::JumpFrom(int index, int stepX, int stepY) {
    int found;
    if (stepX != 0 && stepY != 0) {
        const uint8_t* c = _cells;
        if (!(c[index + stepX] && c[index + stepY] && c[index + stepX + stepY])) return;
        found = JumpDiagonal(index, stepX, stepY);
    } else if (stepX != 0) {
        found = JumpStraight(index, stepX);
    } else {
        found = JumpStraight(index, stepY);
    }
    if (found >= 0) Reach(index, found, _nodes[index].g + Distance(index, found));
}

void GridSearch::ExpandJump(int index) {
    const uint8_t* c = _cells;
    const int s = _stride;
    int parent = _nodes[index].parent;
    if (parent < 0) {
        for (int stepX : {1, -1}) JumpFrom(index, stepX, 0);
        for (int stepY : {s, -s}) JumpFrom(index, 0, stepY);
        for (int stepY : {s, -s})
            for (int stepX : {1, -1}) JumpFrom(index, stepX, stepY);
        return;
    }
    int x, y, px, py;
    Coords(index, x, y);
    Coords(parent, px, py);
    int dx = x - px;
    int dy = y - py;
    int stepX = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    int stepY = dy > 0 ? s : (dy < 0 ? -s : 0);
    if (stepX != 0 && stepY != 0) {
        JumpFrom(index, stepX, 0);
        JumpFrom(index, 0, stepY);
        JumpFrom(index, stepX, stepY);
        return;
    }
    int step = stepX != 0 ? stepX : stepY;
    int side = stepX != 0 ? s : 1;
    JumpFrom(index, stepX, stepY);
    for (int sideStep : {side, -side}) {
        if (!c[index + sideStep] || c[index + sideStep - step]) continue;
        // Forced: the cell beside, and the diagonal past it.
        if (stepX != 0) {
            JumpFrom(index, 0, sideStep);
            JumpFrom(index, stepX, sideStep);
        } else {
            JumpFrom(index, sideStep, 0);
            JumpFrom(index, sideStep, stepY);
        }
    }
}

void GridSearch::BuildCells(int goal, std::vector<GridCell>& cells) const {
    cells.clear();
    const int s = _stride;
    for (int at = goal; at >= 0;) {
        int parent = _nodes[at].parent;
        int x = at % s, y = at / s;
        cells.push_back(GridCell{x - 1, y - 1});
        if (parent >= 0) {
            // Fill in the straight or diagonal run between two jump points.
            int px = parent % s, py = parent / s;
            int stepX = px > x ? 1 : (px < x ? -1 : 0);
            int stepY = py > y ? 1 : (py < y ? -1 : 0);
            for (x += stepX, y += stepY; x != px || y != py; x += stepX, y += stepY)
                cells.push_back(GridCell{x - 1, y - 1});
        }
        at = parent;
    }
    std::reverse(cells.begin(), cells.end());
}

}  // namespace Platform
