// Replays the golden save files and a fixed set of mutations of them through the save reader, so
// that the ordinary test run (under the sanitizers) exercises the reader on damaged input without
// needing the fuzzing toolchain. Usage: nrbf_corpus_replay DIR [MUTATIONS_PER_FILE]
#include "fuzz/NrbfFuzzBody.hpp"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A small repeatable random source and the damage done with it. The same seed and the same order
// of calls give the same inputs on every run.
class Mutator {
public:
    // A state of zero would stay zero under the shifts and xors below, so it is replaced.
    explicit Mutator(uint64_t seed) : _state(seed ? seed : 1) {}

    // Xorshift step, reduced to 0 up to bound - 1. A bound of zero gives 0 but still advances the
    // state.
    uint32_t Next(uint32_t bound) {
        _state ^= _state << 13;
        _state ^= _state >> 7;
        _state ^= _state << 17;
        return bound ? static_cast<uint32_t>(_state % bound) : 0;
    }

    // Works on its own copy, so the corpus stays intact. One to three changes are made, fewer if
    // the bytes run out on the way.
    std::vector<uint8_t> Mutate(std::vector<uint8_t> bytes, const std::vector<uint8_t>& other) {
        static const int32_t interesting[] = {0, 1, -1, 2, 255, 256, 0x7fffffff, INT32_MIN, 0x10000, -10};
        const int steps = 1 + static_cast<int>(Next(3));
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
                    // The bound must match the length of the table. The value is written lowest
                    // byte first and cut at the end of the data: 256 becomes 0, 1, 0, 0.
                    const uint32_t value = static_cast<uint32_t>(interesting[Next(10)]);
                    for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) {
                        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
                    }
                    break;
                }
                case 3:
                    // Cuts the tail off; at position 0 nothing is left and the loop ends.
                    bytes.resize(at);
                    break;
                case 4:
                    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
                default: {
                    // Splice in a stretch of another file: records of one class inside another.
                    const size_t from = Next(static_cast<uint32_t>(other.size()));
                    // At most 63 bytes, and never past the end of the other file. If that file is
                    // empty, both numbers are 0 and nothing is inserted.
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

std::vector<std::vector<uint8_t>> LoadCorpus(const std::string& directory) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(directory.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dat") == 0) names.push_back(name);
        }
        closedir(dir);
    }
    // readdir promises no order, and the mutations depend on which file comes first, so sorting
    // keeps runs alike across machines. A directory that cannot be opened gives an empty corpus,
    // which main reports.
    std::sort(names.begin(), names.end());
    std::vector<std::vector<uint8_t>> corpus;
    for (const std::string& name : names) {
        std::ifstream in(directory + "/" + name, std::ios::binary);
        corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return corpus;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [MUTATIONS_PER_FILE]\n", argv[0]);
        return 2;
    }
    const int mutations = argc > 2 ? std::atoi(argv[2]) : 1000;
    const auto corpus = LoadCorpus(argv[1]);
    if (corpus.empty()) {
        std::fprintf(stderr, "no .dat files in %s\n", argv[1]);
        return 2;
    }
    // One generator serves all files, so adding a file or changing the count alters the inputs
    // made after that point.
    Mutator mutator(0x5eed);
    size_t accepted = 0, runs = 0;
    for (size_t i = 0; i < corpus.size(); ++i) {
        RunNrbfFuzzInput(corpus[i].data(), corpus[i].size());
        for (int m = 0; m < mutations; ++m) {
            // The splice partner moves on with each mutation: with three files, file 0 is paired
            // with 1, 2, 0, 1 and so on, itself included.
            const auto input = mutator.Mutate(corpus[i], corpus[(i + 1 + m) % corpus.size()]);
            // Accepted mutants are only counted and do not affect the exit code. The unchanged
            // file above runs first and is left out of both totals.
            accepted += RunNrbfFuzzInput(input.data(), input.size());
            ++runs;
        }
    }
    std::printf("%zu files, %zu mutated inputs, %zu accepted\n", corpus.size(), runs, accepted);
    return 0;
}
