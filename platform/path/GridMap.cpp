/*
 * Holds walkability as two sources, a ground flag and an obstacle count per cell, and three
 * derived copies: padded bytes, row bits and column bits. The setters change a source and then
 * call Refresh, which updates all the copies together and raises the version, so searches over
 * bytes and bits agree. ReadGridText fills a fresh map through the same setter and hands it over
 * once the whole text has parsed.
 */
#include "platform/path/GridMap.hpp"

#include <cassert>
#include <sstream>

namespace Platform {

// Negative sizes become 0. The later members are sized from _width and _height, so those two must
// stay declared first. Word counts round up with the border included: a width of 62 gives 64 bits
// in one word, 63 gives 65 bits in two.
GridMap::GridMap(int width, int height)
    : _width(width > 0 ? width : 0),
      _height(height > 0 ? height : 0),
      _walkable(static_cast<size_t>(_width + 2) * static_cast<size_t>(_height + 2), 0),
      _groundBlocked(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0),
      _obstacles(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0),
      _rowWords((_width + 2 + 63) / 64),
      _columnWords((_height + 2 + 63) / 64),
      _rowBits(static_cast<size_t>(_height + 2) * _rowWords, 0),
      _columnBits(static_cast<size_t>(_width + 2) * _columnWords, 0) {
    // All cells start at 0, and only the inner ones are opened here. The border stays blocked
    // because every later write checks Contains first.
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            _walkable[PaddedIndex(x, y)] = 1;
            SetBits(x, y, true);
        }
}

// Writes the cell into both bit layouts, which must not differ. Cell (63, 0) is padded (64, 1):
// bit 0 of word 1 in row 1, and bit 1 of word 0 in column 64.
void GridMap::SetBits(int x, int y, bool walkable) {
    const int px = x + 1, py = y + 1;
    uint64_t& row = _rowBits[static_cast<size_t>(py) * _rowWords + px / 64];
    uint64_t& column = _columnBits[static_cast<size_t>(px) * _columnWords + py / 64];
    // The 1 must be 64 bits wide, since the shift goes up to 63.
    const uint64_t rowBit = uint64_t{1} << (px % 64), columnBit = uint64_t{1} << (py % 64);
    if (walkable) {
        row |= rowBit;
        column |= columnBit;
    } else {
        row &= ~rowBit;
        column &= ~columnBit;
    }
}

void GridMap::SetGroundBlocked(int x, int y, bool blocked) {
    if (!Contains(x, y)) return;
    _groundBlocked[static_cast<size_t>(y) * _width + x] = blocked ? 1 : 0;
    Refresh(x, y);
}

void GridMap::AddObstacle(int x, int y) {
    if (!Contains(x, y)) return;
    uint16_t& count = _obstacles[static_cast<size_t>(y) * _width + x];
    // Stops at 65535, because wrapping to 0 would open a cell that is still covered.
    if (count < UINT16_MAX) ++count;
    Refresh(x, y);
}

void GridMap::RemoveObstacle(int x, int y) {
    if (!Contains(x, y)) return;
    uint16_t& count = _obstacles[static_cast<size_t>(y) * _width + x];
    assert(count > 0 && "an obstacle removed from a cell it never covered");
    // Where asserts are compiled out, this keeps an unmatched removal from wrapping 0 to 65535 and
    // blocking the cell.
    if (count > 0) --count;
    Refresh(x, y);
}

// The version rises only when the result flips: a second obstacle on a covered cell changes the
// count but leaves built search structures valid.
void GridMap::Refresh(int x, int y) {
    size_t cell = static_cast<size_t>(y) * _width + x;
    uint8_t walkable = (_groundBlocked[cell] == 0 && _obstacles[cell] == 0) ? 1 : 0;
    uint8_t& slot = _walkable[PaddedIndex(x, y)];
    if (slot != walkable) {
        slot = walkable;
        SetBits(x, y, walkable != 0);
        ++_version;
    }
}

// On failure out keeps its former contents, since rows go into a local map that is moved out at
// the end.
bool ReadGridText(std::istream& in, GridMap& out, std::string& error) {
    std::string line;
    if (!std::getline(in, line)) {
        error = "empty grid file: expected \"width height\" on the first line";
        return false;
    }
    std::istringstream header(line);
    long long width = 0, height = 0;
    std::string rest;
    // The second test rejects extra text such as "3 2 x". Trailing blanks or a carriage return
    // pass, as extraction skips whitespace.
    if (!(header >> width >> height) || (header >> rest)) {
        error = "line 1: expected \"width height\", found \"" + line + "\"";
        return false;
    }
    // Large enough for any map the game or a benchmark uses, small enough that a damaged header
    // cannot ask for gigabytes.
    constexpr long long kMaxSide = 16384;
    // Checked as long long, before the casts to int could cut a huge value down to a plausible
    // one.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "line 1: width and height must be between 1 and " + std::to_string(kMaxSide);
        return false;
    }
    GridMap map(static_cast<int>(width), static_cast<int>(height));
    for (int y = 0; y < map.Height(); ++y) {
        if (!std::getline(in, line)) {
            // Row y is on line y + 2, counting from 1 with the header first.
            error = "line " + std::to_string(y + 2) + ": missing row (expected " + std::to_string(height) + " rows)";
            return false;
        }
        // Removed before the length check, or a row of 5 cells with Windows line ends would count
        // 6 characters.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (static_cast<long long>(line.size()) != width) {
            error = "line " + std::to_string(y + 2) + ": row has " + std::to_string(line.size()) +
                    " characters, expected " + std::to_string(width);
            return false;
        }
        for (int x = 0; x < map.Width(); ++x) {
            char c = line[static_cast<size_t>(x)];
            if (c == '#') {
                map.SetGroundBlocked(x, y, true);
            } else if (c != '.') {
                error = "line " + std::to_string(y + 2) + ", column " + std::to_string(x + 1) +
                        ": unexpected character '" + std::string(1, c) + "' (only '.' and '#')";
                return false;
            }
        }
    }
    while (std::getline(in, line)) {
        if (!line.empty() && line != "\r") {
            error = "text after the last row (expected " + std::to_string(height) + " rows)";
            return false;
        }
    }
    out = std::move(map);
    return true;
}

}  // namespace Platform
