#pragma once

#include "app/sim/AutoPlayer.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace App::Sim {

// What one simulated run recorded: the state at every sample and what happened between.
struct RunRecord {
    std::string strategy;
    bool resumed = false;                // the data folder held a game before the run
    std::vector<std::string> buildings;  // the building list's names, in its order
    std::vector<double> time;            // seconds of game time of each sample
    std::vector<int> towerLevel;
    std::vector<std::vector<int>> buildingLevels;    // [building][sample]
    std::map<std::string, std::vector<int>> stored;  // resource name -> units in storages
    std::vector<int> workers;                        // active workers
    std::vector<int> foodSpentOnUpgrades;            // total so far
    std::vector<PlayEvent> events;
    size_t tutorialGoals = 0;  // goals reached by the end
};

struct Report {
    uint64_t seed = 0;
    double hours = 0;
    double sampleSeconds = 0;
    std::vector<RunRecord> runs;
};

// The resource names of RunRecord::stored, in the order the report shows them.
const std::vector<std::string>& StoredResourceNames();

// report.json: the same report gives the same text, byte for byte.
std::string ReportJson(const Report& report);
// report.html: one page, no scripts and nothing fetched; its SVG plots (levels over time,
// resources over time, time between levels) show every run of the report side by side.
std::string ReportHtml(const Report& report);
// Writes both into `folder` (created if missing). False, after printing why to stderr, when a
// file cannot be written.
bool WriteReport(const Report& report, const std::string& folder);

}  // namespace App::Sim
