#pragma once

#include "app/sim/AutoPlayer.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace App::Sim {

// A time away played when the visitor opened the game: when the game opened (seconds of the
// run), how long it had been closed, how much of that the game played (at most its cap), and
// the units the storages gained meanwhile, by resource name, with the game's own summary line.
struct AwayRecord {
    double time = 0;
    double closedSeconds = 0;
    double playedSeconds = 0;
    std::map<std::string, int> gained;
    std::string summary;
};

// What one simulated run recorded: the state at every sample and what happened between.
struct RunRecord {
    std::string strategy;
    std::string content = "shipped";  // the content folder's name; "shipped" for the game's own
    uint64_t seed = 0;
    bool resumed = false;                // the data folder held a game before the run
    std::vector<std::string> buildings;  // the building list's names, in its order
    std::string towerName;               // the tower's, among them
    std::vector<double> time;            // seconds of game time of each sample
    std::vector<int> towerLevel;
    std::vector<std::vector<int>> buildingLevels;    // [building][sample]
    std::map<std::string, std::vector<int>> stored;  // resource name -> units in storages
    std::vector<int> workers;                        // active workers
    std::vector<int> foodSpentOnUpgrades;            // total so far
    // Per sample, over the interval before it: units gathered per minute per resource name, and
    // the share of the workers' time per activity (WorkerActivityNames).
    std::map<std::string, std::vector<double>> income;
    std::map<std::string, std::vector<double>> timeShares;
    std::vector<LevelRecord> levelRecords;  // completed levels and upgrades bought, in order
    std::vector<PlayEvent> events;
    size_t tutorialGoals = 0;  // goals reached by the end
    int visits = 0;            // the visitor: times the game was opened
    std::vector<AwayRecord> away;
};

struct Report {
    std::vector<uint64_t> seeds;
    std::vector<std::string> contents = {"shipped"};  // the content folders' names, shipped first
    double hours = 0;
    double sampleSeconds = 0;
    std::vector<RunRecord> runs;  // content by content, seed by seed, strategy by strategy
};

// The resource names of RunRecord::stored, in the order the report shows them.
const std::vector<std::string>& StoredResourceNames();

// report.json: the same report gives the same text, byte for byte.
std::string ReportJson(const Report& report);
// series.csv (one row per sample per run) and levels.csv (one row per completed level or upgrade
// bought per run), with the same values as report.json.
std::string SeriesCsv(const Report& report);
std::string LevelsCsv(const Report& report);
// The levels and upgrades of a run that changed nothing.
std::vector<LevelRecord> NoEffect(const RunRecord& run);
// report.html: one page, no scripts and nothing fetched; its SVG plots (levels over time,
// resources over time, time between levels) show every run of the report side by side.
std::string ReportHtml(const Report& report);
// Writes the report's files into `folder` (created if missing). False, after printing why to stderr, when a
// file cannot be written.
bool WriteReport(const Report& report, const std::string& folder);

}  // namespace App::Sim
