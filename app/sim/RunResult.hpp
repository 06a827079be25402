#pragma once

#include "app/sim/SimReport.hpp"

#include <string>

namespace App::Sim {

// One run's record as a result file: what a run in another process (a --jobs worker, a line of a
// --plan) hands to the report. Values are kept exactly (no rounding), so a report drawn from
// result files is the same, byte for byte, as one drawn in the process that played the runs.
struct RunResult {
    RunRecord record;
    int exitCode = 0;
    std::string summary;  // the run's line of output
};

std::string RunResultJson(const RunResult& result);
// False, with `error` naming what is wrong, for a text that is not a complete result.
bool ParseRunResult(const std::string& text, RunResult& result, std::string& error);

}  // namespace App::Sim
