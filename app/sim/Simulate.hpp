#pragma once

#include "app/sim/AutoPlayer.hpp"
#include "app/sim/SimReport.hpp"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace App::Sim {

// `quillstead simulate --hours H [--seed N | --seeds A-B] [--strategy NAME[,NAME...]] [--content DIR[,DIR...]]
// [--jobs N] [--visit-hours H] [--report DIR] [--data-dir DIR]`, `... --plan DIR` and `quillstead simulate --merge
// DIR`.
struct SimulateOptions {
    double hours = 1;
    std::vector<uint64_t> seeds = {1};
    std::vector<Strategy> strategies = {Strategy::Tutorial};
    // Other copies of the content (an assets folder with edited data files), each played beside
    // the shipped one.
    std::vector<std::string> contents;
    unsigned jobs = 0;      // runs played at once, each in its own process; 0: one per core
    double visitHours = 4;  // the visitor opens the game this often (hours of game time)
    std::string reportDir;  // empty: no report files
    std::string dataDir;    // empty: a fresh temporary folder, removed at the end
    std::string planDir;    // write a job list there instead of playing
    std::string mergeDir;   // draw the report from the result files of the job list there
    // One line of a job list: the content folder it plays (empty: the shipped one) and the
    // result file it writes.
    std::string runContent;
    std::string resultFile;
};

// One run of a simulation: a strategy on a seed and a content.
struct RunSpec {
    std::string contentDir;  // empty: the shipped content
    std::string content;     // its name in the report
    uint64_t seed = 1;
    Strategy strategy = Strategy::Tutorial;
    std::string label;  // how its lines name it: the strategy, its seed and content when there are several
};
// Content by content, seed by seed, strategy by strategy: the report's order.
std::vector<RunSpec> PlannedRuns(const SimulateOptions& options);

// True when argv asks for the simulate command.
bool IsSimulateCommand(int argc, char** argv);
// Parses the words after "simulate". On a bad argument prints one line naming it and the usage
// to stderr and returns false with exitCode 2; --help prints the usage and returns false with 0.
bool ParseSimulateOptions(int argc, char** argv, SimulateOptions& options, int& exitCode);
std::string SimulateUsage();

// How a run shows its progress: a bar redrawn in place on a terminal, plain lines otherwise.
struct ProgressOutput {
    std::FILE* stream = stderr;
    bool terminal = false;
};

// Plays each strategy for the hours asked, headless and as fast as the machine allows, and
// writes the report. Returns the process's exit code: 0, or 1 when a run could not start or
// lost a save, or the report could not be written.
int RunSimulation(const SimulateOptions& options, Report& report, std::FILE* out, ProgressOutput progress);

// The whole command: parse, run, report.
int RunSimulateCommand(int argc, char** argv);

// The sample interval for a run of `hours`: 10 s, longer for long runs (at most about 720
// samples).
double SampleSeconds(double hours);

}  // namespace App::Sim
