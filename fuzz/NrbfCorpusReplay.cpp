// Replays the golden save files and a fixed set of mutations of them through the save reader, so
// that the ordinary test run (under the sanitizers) exercises the reader on damaged input without
// needing the fuzzing toolchain. Usage: nrbf_corpus_replay DIR [MUTATIONS_PER_FILE]
#include "fuzz/Mutator.hpp"
#include "fuzz/NrbfFuzzBody.hpp"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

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
