/*
 * Turns one run's record into a line of JSON and back, so that a run played in another process can
 * be handed over as a file. RunResultJson and ParseRunResult have to agree on keys and value
 * types: the reader demands the keys the writer sets, so a field added on one side must be added
 * on the other. Numbers are passed on as they are; rounding waits until a report is drawn from the
 * record. The reader looks at the format tag before it touches the rest.
 */
#include "app/sim/RunResult.hpp"

#include <nlohmann/json.hpp>

namespace App::Sim {

namespace {

using Json = nlohmann::ordered_json;

// Shared by writer and reader. Changing it makes ParseRunResult refuse result files written under
// the old value.
const char* const kFormat = "quillstead-simulate-run-1";

}  // namespace

// The ordered JSON type keeps keys in the order they are set here, so equal records give equal
// text.
std::string RunResultJson(const RunResult& result) {
    const RunRecord& run = result.record;
    Json out;
    out["format"] = kFormat;
    out["exitCode"] = result.exitCode;
    out["summary"] = result.summary;
    out["strategy"] = run.strategy;
    out["content"] = run.content;
    out["seed"] = run.seed;
    out["resumed"] = run.resumed;
    out["buildings"] = run.buildings;
    out["towerName"] = run.towerName;
    out["time"] = run.time;
    out["towerLevel"] = run.towerLevel;
    out["buildingLevels"] = run.buildingLevels;
    out["stored"] = run.stored;
    out["workers"] = run.workers;
    out["foodSpentOnUpgrades"] = run.foodSpentOnUpgrades;
    out["income"] = run.income;
    out["timeShares"] = run.timeShares;
    // Starting from array() lets a run without events write [] where a default Json would write
    // null. The inner lists are pairs that begin with a string, which the library turns into one
    // object per event.
    Json events = Json::array();
    for (const PlayEvent& event : run.events)
        events.push_back({{"time", event.time}, {"what", event.what}, {"name", event.name}, {"level", event.level}});
    out["events"] = events;
    Json levels = Json::array();
    for (const LevelRecord& level : run.levelRecords)
        levels.push_back({{"kind", level.kind},
                          {"name", level.name},
                          {"level", level.level},
                          {"time", level.time},
                          {"orderedAt", level.orderedAt},
                          {"suppliedAt", level.suppliedAt},
                          {"waitedOn", level.waitedOn},
                          {"changed", level.changed}});
    out["levelRecords"] = levels;
    out["tutorialGoals"] = run.tutorialGoals;
    out["visits"] = run.visits;
    Json away = Json::array();
    for (const AwayRecord& record : run.away)
        away.push_back({{"time", record.time},
                        {"closedSeconds", record.closedSeconds},
                        {"playedSeconds", record.playedSeconds},
                        {"gained", record.gained},
                        {"summary", record.summary}});
    out["away"] = away;
    return out.dump() + "\n";
}

// Fields are stored as they are read, so after a false return `result` may be filled in part and
// has to be thrown away.
bool ParseRunResult(const std::string& text, RunResult& result, std::string& error) {
    try {
        const Json in = Json::parse(text);
        // value() throws for anything but an object, so the object test comes first. A text such
        // as [1] gets the plain message below, and so does an object without the format key.
        if (!in.is_object() || in.value("format", std::string()) != kFormat) {
            error = "not a simulate run result";
            return false;
        }
        RunRecord& run = result.record;
        // at() throws for a missing key and get() for a value of the wrong kind. Both land in the
        // one handler at the end, so a truncated or older result cannot pass as a run full of
        // zeros.
        result.exitCode = in.at("exitCode").get<int>();
        result.summary = in.at("summary").get<std::string>();
        run.strategy = in.at("strategy").get<std::string>();
        run.content = in.at("content").get<std::string>();
        run.seed = in.at("seed").get<uint64_t>();
        run.resumed = in.at("resumed").get<bool>();
        run.buildings = in.at("buildings").get<std::vector<std::string>>();
        run.towerName = in.at("towerName").get<std::string>();
        run.time = in.at("time").get<std::vector<double>>();
        run.towerLevel = in.at("towerLevel").get<std::vector<int>>();
        run.buildingLevels = in.at("buildingLevels").get<std::vector<std::vector<int>>>();
        run.stored = in.at("stored").get<std::map<std::string, std::vector<int>>>();
        run.workers = in.at("workers").get<std::vector<int>>();
        run.foodSpentOnUpgrades = in.at("foodSpentOnUpgrades").get<std::vector<int>>();
        run.income = in.at("income").get<std::map<std::string, std::vector<double>>>();
        run.timeShares = in.at("timeShares").get<std::map<std::string, std::vector<double>>>();
        // The lists of records are filled by push_back, so they are emptied first; the fields
        // above are replaced whole by assignment.
        run.events.clear();
        for (const Json& event : in.at("events"))
            run.events.push_back({event.at("time").get<double>(), event.at("what").get<std::string>(),
                                  event.at("name").get<std::string>(), event.at("level").get<int>()});
        run.levelRecords.clear();
        for (const Json& level : in.at("levelRecords")) {
            LevelRecord record;
            record.kind = level.at("kind").get<std::string>();
            record.name = level.at("name").get<std::string>();
            record.level = level.at("level").get<int>();
            record.time = level.at("time").get<double>();
            record.orderedAt = level.at("orderedAt").get<double>();
            record.suppliedAt = level.at("suppliedAt").get<double>();
            record.waitedOn = level.at("waitedOn").get<std::string>();
            record.changed = level.at("changed").get<std::vector<std::string>>();
            run.levelRecords.push_back(std::move(record));
        }
        run.tutorialGoals = in.at("tutorialGoals").get<size_t>();
        run.visits = in.at("visits").get<int>();
        run.away.clear();
        for (const Json& record : in.at("away"))
            run.away.push_back({record.at("time").get<double>(), record.at("closedSeconds").get<double>(),
                                record.at("playedSeconds").get<double>(),
                                record.at("gained").get<std::map<std::string, int>>(),
                                record.at("summary").get<std::string>()});
    } catch (const Json::exception& e) {
        // The library's own message, which for broken syntax includes the position. ReadResult
        // wraps it into a single line for the user.
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace App::Sim
