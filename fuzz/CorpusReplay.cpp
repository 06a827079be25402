// Replays seed inputs and a fixed set of their mutations through one fuzz target's body, so that
// the ordinary test run (under the sanitizers) holds each reader to its promises without the
// fuzzing toolchain. Usage: fuzz_corpus_replay TARGET MUTATIONS_PER_INPUT PATH...
// where each PATH is a file or a folder of files (its sub-folders are not read). Every seed must
// be accepted.
#include "fuzz/FuzzTargets.hpp"
#include "fuzz/Mutator.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using Body = bool (*)(const uint8_t*, size_t);

const std::map<std::string, Body>& Bodies() {
    static const std::map<std::string, Body> bodies{
        {"prefs_record", Fuzz::RunPrefsRecordInput}, {"scene", Fuzz::RunSceneInput},
        {"level_list", Fuzz::RunLevelListInput},     {"cost_list", Fuzz::RunCostListInput},
        {"command_line", Fuzz::RunCommandLineInput},
    };
    return bodies;
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || !Bodies().count(argv[1])) {
        std::fprintf(stderr, "usage: %s TARGET MUTATIONS_PER_INPUT PATH...\n  TARGET:", argv[0]);
        for (const auto& [name, body] : Bodies()) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const Body body = Bodies().at(argv[1]);
    const int mutations = std::atoi(argv[2]);
    std::vector<std::filesystem::path> files;
    for (int i = 3; i < argc; ++i) {
        std::error_code error;
        if (std::filesystem::is_directory(argv[i], error)) {
            for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
        } else if (std::filesystem::is_regular_file(argv[i], error)) {
            files.emplace_back(argv[i]);
        } else {
            std::fprintf(stderr, "%s: no such file or folder: %s\n", argv[0], argv[i]);
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "%s: no inputs\n", argv[0]);
        return 2;
    }
    std::vector<std::vector<uint8_t>> inputs;
    for (const auto& file : files) inputs.push_back(ReadAll(file));

    Mutator mutator(0x5eed);
    size_t accepted = 0, runs = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        // The seeds are real, good inputs: one refused means the body or the reader is wrong.
        if (!body(inputs[i].data(), inputs[i].size())) {
            std::fprintf(stderr, "%s: a seed input was refused: %s\n", argv[1], files[i].c_str());
            return 1;
        }
        for (int m = 0; m < mutations; ++m) {
            const auto input = mutator.Mutate(inputs[i], inputs[(i + 1 + m) % inputs.size()]);
            accepted += body(input.data(), input.size());
            ++runs;
        }
    }
    std::printf("%s: %zu seed inputs, %zu mutated inputs (%zu accepted)\n", argv[1], inputs.size(), runs, accepted);
    return 0;
}
