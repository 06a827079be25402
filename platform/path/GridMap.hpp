#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace Platform {

// The walkable cells of a rectangular grid. A cell is walkable when the ground there is open and
// no obstacle covers it; obstacles are counted per cell, so two overlapping obstacles free a cell
// only when both are gone. Outside the grid counts as blocked.
//
// The cells are kept with a blocked border of one cell around them, so a search can step to any
// neighbour of a cell without a bounds check.
class GridMap {
public:
    GridMap() = default;
    GridMap(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    bool IsWalkable(int x, int y) const { return Contains(x, y) && _walkable[PaddedIndex(x, y)] != 0; }

    // The ground itself: open or not, independent of obstacles.
    void SetGroundBlocked(int x, int y, bool blocked);
    void AddObstacle(int x, int y);
    void RemoveObstacle(int x, int y);

    // Grows on every change of a cell's walkability: a search structure built from the map can
    // tell whether it is stale.
    uint64_t Version() const { return _version; }

    // The bordered layout the search walks: row stride Width() + 2, cell (x, y) at PaddedIndex.
    int Stride() const { return _width + 2; }
    int PaddedIndex(int x, int y) const { return (y + 1) * (_width + 2) + (x + 1); }
    const uint8_t* PaddedCells() const { return _walkable.data(); }
    size_t PaddedSize() const { return _walkable.size(); }

    // The same bordered cells as bits, one bit per cell (1 walkable), for scans that test 64
    // cells at a time: row y of the bordered layout (0 to Height() + 1) holds padded column x in
    // bit x % 64 of word x / 64, and column x holds padded row y the same way. Bits past the
    // border are 0.
    int RowWords() const { return _rowWords; }
    int ColumnWords() const { return _columnWords; }
    const uint64_t* RowBits(int paddedY) const { return _rowBits.data() + static_cast<size_t>(paddedY) * _rowWords; }
    const uint64_t* ColumnBits(int paddedX) const {
        return _columnBits.data() + static_cast<size_t>(paddedX) * _columnWords;
    }

private:
    void Refresh(int x, int y);
    void SetBits(int x, int y, bool walkable);

    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _walkable;
    std::vector<uint8_t> _groundBlocked;
    std::vector<uint16_t> _obstacles;
    int _rowWords = 0;
    int _columnWords = 0;
    std::vector<uint64_t> _rowBits;
    std::vector<uint64_t> _columnBits;
    uint64_t _version = 0;
};

// Reads a grid in the text form "width height" on the first line, then one row per line from
// y = 0, '.' walkable and '#' blocked. On failure returns false and says what was wrong.
bool ReadGridText(std::istream& in, GridMap& out, std::string& error);

}  // namespace Platform
