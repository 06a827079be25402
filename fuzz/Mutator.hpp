/*
 * Derives damaged variants of a byte buffer from a seeded xorshift generator. Mutate draws the
 * number, kind and place of its edits from Next, which advances one shared state. An output thus
 * depends on the seed and on all earlier calls.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// A small deterministic byte mutator for replaying a corpus without the fuzzing toolchain: bit
// flips, random and boundary bytes, cuts, deletions and splices from another input.
class Mutator {
public:
    // Xorshift can't leave zero, so a zero seed becomes 1 and gives the same sequence as seed 1.
    explicit Mutator(uint64_t seed) : _state(seed ? seed : 1) {}

    // Returns 0 to bound - 1; a bound of 0 gives 0 but still advances the state.
    uint32_t Next(uint32_t bound) {
        _state ^= _state << 13;
        _state ^= _state >> 7;
        _state ^= _state << 17;
        return bound ? static_cast<uint32_t>(_state % bound) : 0;
    }

    std::vector<uint8_t> Mutate(std::vector<uint8_t> bytes, const std::vector<uint8_t>& other) {
        static const int32_t interesting[] = {0, 1, -1, 2, 255, 256, 0x7fffffff, INT32_MIN, 0x10000, -10};
        const int steps = 1 + static_cast<int>(Next(3));
        // A cut or deletion can empty the buffer; the loop then stops, as no position is left to
        // edit.
        for (int step = 0; step < steps && !bytes.empty(); ++step) {
            const size_t at = Next(static_cast<uint32_t>(bytes.size()));
            switch (Next(6)) {
                case 0:
                    bytes[at] ^= static_cast<uint8_t>(1u << Next(8));
                    break;
                case 1:
                    bytes[at] = static_cast<uint8_t>(Next(256));
                    break;
                case 2: {
                    const uint32_t value = static_cast<uint32_t>(interesting[Next(10)]);
                    // Low byte first, clipped at the end: 256 written at the second-last byte
                    // stores 00 01.
                    for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) {
                        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
                    }
                    break;
                }
                case 3:
                    bytes.resize(at);
                    break;
                case 4:
                    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
                default: {
                    // Splice in a stretch of another input: records of one kind inside another.
                    if (other.empty()) break;
                    const size_t from = Next(static_cast<uint32_t>(other.size()));
                    // From 0 to 63 bytes, limited to what follows the chosen start.
                    const size_t length = std::min<size_t>(Next(64), other.size() - from);
                    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                 other.begin() + static_cast<std::ptrdiff_t>(from),
                                 other.begin() + static_cast<std::ptrdiff_t>(from + length));
                    break;
                }
            }
        }
        return bytes;
    }

private:
    uint64_t _state;
};
