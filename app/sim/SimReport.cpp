/*
 * Draws the recorded runs as JSON and as two CSV tables, and writes these with the HTML page into
 * a folder. The records hold unrounded values; the JSON and the CSV texts pass them through the
 * same rounding helpers and the same number writer, which is what keeps their figures equal.
 * StoredResourceNames and WorkerActivityNames fix the order of keys and columns, so a resource or
 * activity without data still has its place, as an empty list in the JSON and as zeros in the CSV.
 * WriteReport ties it together and is the one function here that touches the disk.
 */
#include "app/sim/SimReport.hpp"

#include "app/sim/LevelEffect.hpp"
#include "app/sim/PlayMeasures.hpp"
#include "game/types/ResourceType.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace App::Sim {

namespace {

using Json = nlohmann::ordered_json;

// Times to the hundredth of a second: frame times are thirtieths, and the text stays short.
double Rounded(double seconds) {
    // Halves are rounded away from zero. The seventh frame, at 7/30 = 0.2333... s, is written as
    // 0.23.
    return std::round(seconds * 100.0) / 100.0;
}

// Rates and shares to the hundredth and the thousandth: enough for a plot, short in the text.
double Rounded2(double value) {
    return std::round(value * 100.0) / 100.0;
}
double Rounded3(double value) {
    // A share of one third is written as 0.333, so the rounded shares of one sample need not add
    // up to exactly 1.
    return std::round(value * 1000.0) / 1000.0;
}

// Walks `names` and not the map, so the output follows the order of the names. A name without a
// series gets an empty list, and a series whose name is not in the list is left out.
template <typename F>
Json RoundedSeries(const std::map<std::string, std::vector<double>>& series, const std::vector<std::string>& names,
                   F round) {
    Json out = Json::object();
    for (const std::string& name : names) {
        Json values = Json::array();
        if (auto it = series.find(name); it != series.end())
            for (double v : it->second) values.push_back(round(v));
        out[name] = values;
    }
    return out;
}

// The kind decides the shape: "build" puts the name under "building" and adds the order and supply
// times and what was waited on. Any other kind counts as an upgrade and has none of these three
// keys.
Json LevelJson(const LevelRecord& level) {
    Json out;
    out["time"] = Rounded(level.time);
    out[level.kind == "build" ? "building" : "upgrade"] = level.name;
    out["level"] = level.level;
    if (level.kind == "build") {
        out["orderedAt"] = Rounded(level.orderedAt);
        out["suppliedAt"] = Rounded(level.suppliedAt);
        out["waitedOn"] = level.waitedOn;
    }
    out["changed"] = ChangedText(level.changed);
    return out;
}

// One entry of the report's "runs". The series are parallel lists, where position k belongs to the
// k-th time, so no single list may be thinned or sorted by itself.
Json RunJson(const RunRecord& run) {
    Json out;
    out["strategy"] = run.strategy;
    out["content"] = run.content;
    out["seed"] = run.seed;
    out["resumed"] = run.resumed;
    out["buildings"] = run.buildings;
    Json series;
    Json times = Json::array();
    for (double t : run.time) times.push_back(Rounded(t));
    series["time"] = times;
    series["towerLevel"] = run.towerLevel;
    Json levels = Json::object();
    // Names and level lists are separate vectors, so the loop stops at the shorter one. The name
    // is the key: of two buildings with one name, the later would take the entry.
    for (size_t i = 0; i < run.buildings.size() && i < run.buildingLevels.size(); ++i)
        levels[run.buildings[i]] = run.buildingLevels[i];
    series["buildingLevels"] = levels;
    Json stored = Json::object();
    for (const std::string& name : StoredResourceNames()) {
        auto it = run.stored.find(name);
        stored[name] = it != run.stored.end() ? it->second : std::vector<int>{};
    }
    series["stored"] = stored;
    series["workers"] = run.workers;
    series["foodSpentOnUpgrades"] = run.foodSpentOnUpgrades;
    // Units gathered per minute over the interval before each sample.
    series["income"] = RoundedSeries(run.income, StoredResourceNames(), Rounded2);
    // Shares of the workers' time over the interval before each sample.
    series["timeShares"] = RoundedSeries(run.timeShares, WorkerActivityNames(), Rounded3);
    out["series"] = series;

    Json levelEvents = Json::array(), upgrades = Json::array(), goals = Json::array(), tutorial = Json::array(),
         airdrops = Json::array(), noEffect = Json::array(), rewards = Json::array();
    for (const LevelRecord& level : run.levelRecords)
        (level.kind == "build" ? levelEvents : upgrades).push_back(LevelJson(level));
    for (const LevelRecord& level : NoEffect(run))
        noEffect.push_back(
            {{"time", Rounded(level.time)}, {"kind", level.kind}, {"name", level.name}, {"level", level.level}});
    // What an event's name and level mean depends on `what`: level is a goal's number, a
    // tutorial's progress, the airdrops left, or 1 for a reward that was watched. An event of
    // another kind is passed over, so a new kind needs its own branch here.
    for (const PlayEvent& event : run.events) {
        const double t = Rounded(event.time);
        if (event.what == "goal")
            goals.push_back({{"time", t}, {"step", event.name}, {"number", event.level}});
        else if (event.what == "tutorial")
            tutorial.push_back({{"time", t}, {"progress", event.level}});
        else if (event.what == "airdrop")
            airdrops.push_back({{"time", t}, {"resource", event.name}, {"left", event.level}});
        else if (event.what == "reward")
            rewards.push_back({{"time", t}, {"reward", event.name}, {"watched", event.level == 1}});
    }
    // Each level: when it was ordered, when its last unit landed, what it waited on most and
    // what it changed.
    out["levels"] = levelEvents;
    out["upgrades"] = upgrades;
    // Levels and upgrades bought that changed nothing.
    out["noEffect"] = noEffect;
    out["tutorialGoals"] = goals;
    // What a tutorial in the scene stored as its progress, when it changed.
    out["tutorialProgress"] = tutorial;
    // Airdrops the player owned, called in while a construction ran.
    out["airdrops"] = airdrops;
    // Rewards asked for by their controls: watched to the end and paid, or no video shown.
    out["rewards"] = rewards;
    // The visitor's openings of the game and what the tribe stored while it was closed.
    if (run.visits > 0) {
        // PlayVisits is what counts visits. Runs of the other strategies stay at 0 and have
        // neither "visits" nor "timeAway" in their entry.
        out["visits"] = run.visits;
        Json away = Json::array();
        for (const AwayRecord& record : run.away) {
            Json gained = Json::object();
            for (const std::string& name : StoredResourceNames()) {
                auto it = record.gained.find(name);
                gained[name] = it == record.gained.end() ? 0 : it->second;
            }
            away.push_back({{"time", Rounded(record.time)},
                            {"closedSeconds", Rounded(record.closedSeconds)},
                            {"playedSeconds", Rounded(record.playedSeconds)},
                            {"gained", gained},
                            {"summary", record.summary}});
        }
        out["timeAway"] = away;
    }
    return out;
}

}  // namespace

// Built on the first call and kept for the life of the process, so callers may hold the reference.
// The order matters beyond display: Sample matches the i-th income value to the i-th name.
const std::vector<std::string>& StoredResourceNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> stored;
        for (const ResourceTypeInfo& entry : StoredResourceTypes()) stored.emplace_back(entry.name);
        return stored;
    }();
    return names;
}

// The test is an empty `changed` list. Copies are returned, in the order the levels were recorded.
std::vector<LevelRecord> NoEffect(const RunRecord& run) {
    std::vector<LevelRecord> out;
    for (const LevelRecord& level : run.levelRecords)
        if (level.changed.empty()) out.push_back(level);
    return out;
}

// "seed" repeats the first of the seeds, or 0 when there are none, next to the full list in
// "seeds". The text is indented by one space per level.
std::string ReportJson(const Report& report) {
    Json out;
    out["seed"] = report.seeds.empty() ? 0 : report.seeds.front();
    out["seeds"] = report.seeds;
    out["contents"] = report.contents;
    out["hours"] = report.hours;
    out["sampleSeconds"] = report.sampleSeconds;
    Json runs = Json::array();
    for (const RunRecord& run : report.runs) runs.push_back(RunJson(run));
    out["runs"] = runs;
    return out.dump(1) + "\n";
}

namespace {

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
    // Plain text goes out unchanged. Otherwise the field is wrapped in quotes and each quote
    // inside is doubled: a,"b" becomes "a,""b""".
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// A number written exactly as report.json writes it.
template <typename T>
std::string CsvNumber(T value) {
    // Going through the JSON library gives the same digits as report.json, including the ".0" of a
    // whole double: 3.0 is written as 3.0 and the integer 3 as 3.
    return Json(value).dump();
}

// Sample k of a named series, or 0.0 when the name is missing or its list is shorter. A CSV row
// needs a value in each column, where the JSON can simply carry a shorter list.
double At(const std::map<std::string, std::vector<double>>& series, const std::string& name, size_t k) {
    auto it = series.find(name);
    return it != series.end() && k < it->second.size() ? it->second[k] : 0.0;
}

}  // namespace

std::string SeriesCsv(const Report& report) {
    // The rows below must add their fields in exactly this order: the fixed columns, then stored
    // units, income and shares. A column added here has to be added at the same place there.
    std::string out = "content,seed,strategy,time,towerLevel,levels,workers,foodSpentOnUpgrades";
    for (const std::string& name : StoredResourceNames()) out += ",stored" + name;
    for (const std::string& name : StoredResourceNames()) out += ",income" + name;
    for (const std::string& name : WorkerActivityNames()) out += ",share_" + name;
    out += "\n";
    for (const RunRecord& run : report.runs) {
        for (size_t k = 0; k < run.time.size(); ++k) {
            // The "levels" column is the sum over the building list at this sample: levels 2, 0
            // and 3 give 5. A building without a value for sample k counts as 0.
            int levels = 0;
            for (const std::vector<int>& building : run.buildingLevels) levels += k < building.size() ? building[k] : 0;
            out += CsvField(run.content) + "," + CsvNumber(run.seed) + "," + CsvField(run.strategy) + "," +
                   CsvNumber(Rounded(run.time[k])) + "," +
                   CsvNumber(k < run.towerLevel.size() ? run.towerLevel[k] : 0) + "," + CsvNumber(levels) + "," +
                   CsvNumber(k < run.workers.size() ? run.workers[k] : 0) + "," +
                   CsvNumber(k < run.foodSpentOnUpgrades.size() ? run.foodSpentOnUpgrades[k] : 0);
            for (const std::string& name : StoredResourceNames()) {
                auto it = run.stored.find(name);
                out += "," + CsvNumber(it != run.stored.end() && k < it->second.size() ? it->second[k] : 0);
            }
            for (const std::string& name : StoredResourceNames())
                out += "," + CsvNumber(Rounded2(At(run.income, name, k)));
            for (const std::string& name : WorkerActivityNames())
                out += "," + CsvNumber(Rounded3(At(run.timeShares, name, k)));
            out += "\n";
        }
    }
    return out;
}

// Builds and upgrades share one set of columns, so unlike LevelJson this writes the order and
// supply fields for both. The kind is added without CsvField and therefore has to stay a plain
// word.
std::string LevelsCsv(const Report& report) {
    std::string out = "content,seed,strategy,kind,name,level,time,orderedAt,suppliedAt,waitedOn,changed\n";
    for (const RunRecord& run : report.runs)
        for (const LevelRecord& level : run.levelRecords)
            out += CsvField(run.content) + "," + CsvNumber(run.seed) + "," + CsvField(run.strategy) + "," + level.kind +
                   "," + CsvField(level.name) + "," + CsvNumber(level.level) + "," + CsvNumber(Rounded(level.time)) +
                   "," + CsvNumber(Rounded(level.orderedAt)) + "," + CsvNumber(Rounded(level.suppliedAt)) + "," +
                   CsvField(level.waitedOn) + "," + CsvField(ChangedText(level.changed)) + "\n";
    return out;
}

bool WriteReport(const Report& report, const std::string& folder) {
    namespace fs = std::filesystem;
    // The calls that take an error code do not throw. Creating a folder that already exists is no
    // error, so a second report may go into the same folder.
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error)) {
        std::fprintf(stderr, "quillstead: simulate: the report folder %s cannot be used: %s\n", folder.c_str(),
                     error ? error.message().c_str() : "not a folder");
        return false;
    }
    // All four texts are complete before the first file is opened, so an exception while drawing
    // leaves the files of an earlier report as they were.
    const std::pair<const char*, std::string> files[] = {{"report.json", ReportJson(report)},
                                                         {"series.csv", SeriesCsv(report)},
                                                         {"levels.csv", LevelsCsv(report)},
                                                         {"report.html", ReportHtml(report)}};
    for (const auto& [name, text] : files) {
        const fs::path path = fs::path(folder) / name;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        // Tested after close(), because buffered text may reach the disk only then; a full disk
        // would go unnoticed with an earlier test. A file that could not be opened fails here as
        // well. Files written before the failing one stay in place.
        if (!file) {
            std::fprintf(stderr, "quillstead: simulate: %s could not be written\n", path.string().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace App::Sim
