// Runs of the simulate command beyond one game: several seeds in parallel processes give the
// report of one process, a job list played by GNU parallel and merged gives the same report
// again, the CSV files carry the JSON's values, and a content folder with edited levels is
// played beside the shipped one and shows the change.
#include "app/sim/LevelEffect.hpp"
#include "app/sim/PlayMeasures.hpp"
#include "app/sim/Simulate.hpp"
#include "game/persistence/DataLoader.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using App::Sim::Report;
using App::Sim::SimulateOptions;
using App::Sim::Strategy;
using Json = nlohmann::ordered_json;

// These files are compared byte for byte between runs, so none of them may contain anything that
// depends on the number of jobs, the output folder or the clock.
const char* const kReportFiles[] = {"report.json", "series.csv", "levels.csv", "report.html"};

// Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an empty
// string and no error, so callers check for emptiness where it matters.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A final newline adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Single quotes stop the shell from splitting or expanding the path. The path must not contain a
// single quote itself.
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Gives each test a folder of its own and clears up after it. The name is the same for all tests
// of one process, so the removal in TearDown is what lets the next test start empty. The
// DataLoader is reset there as well, because its static state would otherwise carry over from one
// test to the next.
struct SimulateRunsTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("quillstead-simulate-runs-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override {
        Morlun::GameData::Loader::DataLoader::ResetForTests();
        fs::remove_all(folder);
    }

    // Plays the simulation from this process and returns the report it filled in. Its printed
    // output goes to a temporary file that vanishes when closed. The exit code is checked with
    // EXPECT, since a fatal ASSERT cannot be used in a function that returns a value; after a
    // mismatch the report is still returned.
    Report Run(const SimulateOptions& options, int expectedExit = 0) {
        Report report;
        std::FILE* scratch = std::tmpfile();
        const int exitCode = App::Sim::RunSimulation(options, report, scratch, {scratch, false});
        std::fclose(scratch);
        EXPECT_EQ(exitCode, expectedExit);
        return report;
    }

    // The same runs with one job and with four, their reports in one/ and four/.
    std::pair<Report, Report> RunInOneAndFourJobs(SimulateOptions options) {
        // The options are a copy, so changing the jobs and the folder here leaves the caller's
        // options alone. Everything that decides what is played stays equal between the two runs.
        options.jobs = 1;
        options.reportDir = (folder / "one").string();
        Report one = Run(options);
        options.jobs = 4;
        options.reportDir = (folder / "four").string();
        return {std::move(one), Run(options)};
    }

    void ExpectSameReports(const fs::path& a, const fs::path& b) {
        for (const char* name : kReportFiles) {
            const std::string first = ReadText(a / name);
            // Two absent files would both read as empty and compare equal, so emptiness is ruled
            // out first.
            EXPECT_FALSE(first.empty()) << (a / name);
            // Compared inside EXPECT_TRUE so that a failure prints the file's name and the two
            // folders instead of both complete files.
            EXPECT_TRUE(first == ReadText(b / name)) << name << " differs between " << a << " and " << b;
        }
    }
};

// The rows series.csv should have, built from report.json.
std::vector<std::string> SeriesRowsFromJson(const Json& report) {
    // Gives one row per run and sample, in the column order of the CSV. Numbers are written with
    // dump, so the CSV must spell them exactly as the JSON does. The Json alias is an ordered type
    // that keeps keys in file order; a sorted one could put the columns of the groups in another
    // order.
    std::vector<std::string> rows;
    for (const Json& run : report.at("runs")) {
        const Json& series = run.at("series");
        // The index k picks the same moment in all the series of a run. A series shorter than time
        // makes at throw, which fails the test.
        for (size_t k = 0; k < series.at("time").size(); ++k) {
            int levels = 0;
            // The CSV has a single column for building levels, their sum: buildings at levels 2, 0
            // and 3 give 5.
            for (const auto& [name, values] : series.at("buildingLevels").items()) levels += values.at(k).get<int>();
            std::string row = run.at("content").get<std::string>() + "," + run.at("seed").dump() + "," +
                              run.at("strategy").get<std::string>() + "," + series.at("time").at(k).dump() + "," +
                              series.at("towerLevel").at(k).dump() + "," + std::to_string(levels) + "," +
                              series.at("workers").at(k).dump() + "," + series.at("foodSpentOnUpgrades").at(k).dump();
            // The groups follow in this fixed order, each adding one column per name it holds.
            for (const char* group : {"stored", "income", "timeShares"})
                for (const auto& [name, values] : series.at(group).items()) row += "," + values.at(k).dump();
            rows.push_back(row);
        }
    }
    return rows;
}

// Builds the rows levels.csv should have, without its header. Builds and upgrades are separate
// lists in the JSON but share one table in the CSV, so the rows are returned sorted and the caller
// sorts the CSV's rows the same way before comparing.
std::vector<std::string> LevelRowsFromJson(const Json& report) {
    std::vector<std::string> rows;
    for (const Json& run : report.at("runs")) {
        const std::string prefix = run.at("content").get<std::string>() + "," + run.at("seed").dump() + "," +
                                   run.at("strategy").get<std::string>() + ",";
        // A text with a comma would spread over several columns, so it is put in double quotes:
        // a,b becomes "a,b", while a stays bare.
        auto changed = [](const Json& level) {
            const std::string text = level.at("changed").get<std::string>();
            return text.find(',') == std::string::npos ? text : "\"" + text + "\"";
        };
        for (const Json& level : run.at("levels"))
            rows.push_back(prefix + "build," + level.at("building").get<std::string>() + "," +
                           level.at("level").dump() + "," + level.at("time").dump() + "," +
                           level.at("orderedAt").dump() + "," + level.at("suppliedAt").dump() + "," +
                           level.at("waitedOn").get<std::string>() + "," + changed(level));
        // An upgrade has a single time, which fills the time, orderedAt and suppliedAt columns,
        // and it waits on nothing. One of level 2 at 12.5 s ends in 2,12.5,12.5,12.5,, followed by
        // what changed.
        for (const Json& level : run.at("upgrades"))
            rows.push_back(prefix + "upgrade," + level.at("upgrade").get<std::string>() + "," +
                           level.at("level").dump() + "," + level.at("time").dump() + "," + level.at("time").dump() +
                           "," + level.at("time").dump() + ",," + changed(level));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace

TEST_F(SimulateRunsTest, SeedsInParallelProcessesGiveTheSameReportAsOneProcessAndTheCsvCarriesTheJson) {
    SimulateOptions options;
    // This is 72 seconds of game time, enough for some levels to be built, which the test checks
    // further down.
    options.hours = 0.02;
    options.seeds = {1, 2};
    options.strategies = {Strategy::Random, Strategy::UpgradesFirst};
    const auto [one, four] = RunInOneAndFourJobs(options);
    // Two seeds times two strategies make four runs. The counts are asserted because the lines
    // below index into the runs.
    ASSERT_EQ(one.runs.size(), 4u);
    ASSERT_EQ(four.runs.size(), 4u);
    // Seed by seed, strategy by strategy.
    EXPECT_EQ(four.runs[1].strategy, "upgrades-first");
    // Strategies vary fastest: run 1 is seed 1 with the second strategy, and run 2 starts seed 2.
    // Parallel processes may finish in any order, so the report has to restore this one.
    EXPECT_EQ(four.runs[2].seed, 2u);
    // Once the two folders are known to be equal, checking the contents of one/ covers both.
    ExpectSameReports(folder / "one", folder / "four");

    const Json report = Json::parse(ReadText(folder / "one" / "report.json"));
    EXPECT_EQ(report.at("seeds"), Json::parse("[1, 2]"));
    std::vector<std::string> series = Lines(ReadText(folder / "one" / "series.csv"));
    ASSERT_FALSE(series.empty());
    // Drops the header, which the rows built from JSON do not have. The assertion before it
    // matters, as erasing from an empty vector is undefined.
    series.erase(series.begin());
    EXPECT_EQ(series, SeriesRowsFromJson(report));
    std::vector<std::string> levels = Lines(ReadText(folder / "one" / "levels.csv"));
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), "content,seed,strategy,kind,name,level,time,orderedAt,suppliedAt,waitedOn,changed");
    levels.erase(levels.begin());
    std::sort(levels.begin(), levels.end());
    EXPECT_FALSE(levels.empty()) << "levels were built";
    EXPECT_EQ(levels, LevelRowsFromJson(report));

    // Two seeds per strategy: every line plot draws a band for each of its two lines.
    const std::string page = ReadText(folder / "one" / "report.html");
    size_t bands = 0;
    // The search resumes one character after the last match, so no band is counted twice.
    for (size_t at = 0; (at = page.find("<polygon class=\"band\"", at)) != std::string::npos; ++at) ++bands;
    EXPECT_EQ(bands, 2u * 15u) << "two bands in each of the 15 line plots over time";
}

TEST_F(SimulateRunsTest, AContentFolderIsPlayedBesideTheShippedOneAndMovesTheEditedLevelsBottleneck) {
    // A copy of the content whose axe takes ten times as long to build.
    const fs::path edited = folder / "copies" / "edited";
    // A recursive copy creates the target folder itself but not its parents, so copies/ has to
    // exist first.
    fs::create_directories(edited.parent_path());
    fs::copy(fs::path(QS_SOURCE_DIR) / "assets", edited, fs::copy_options::recursive);
    const fs::path axe = edited / "data" / "buildings" / "axe.json";
    Json levels = Json::parse(ReadText(axe));
    // The loop takes references, so the change lands in the document that is written back. A build
    // time of 4 s becomes 40.
    for (Json& level : levels.at("buildLevelInfos")) level["buildTime"] = level.at("buildTime").get<double>() * 10;
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // file is complete before the simulation reads it.
    std::ofstream(axe, std::ios::binary | std::ios::trunc) << levels.dump(2);

    SimulateOptions options;
    options.hours = 0.02;
    // The trailing slash is deliberate input: the last component of such a path is empty, yet the
    // report must still call the content edited.
    options.contents = {edited.string() + "/"};
    options.jobs = 2;
    options.reportDir = (folder / "report").string();
    const Report report = Run(options);
    // Only the edited folder was asked for; the shipped content joins by itself and comes first,
    // as the one to compare against.
    EXPECT_EQ(report.contents, (std::vector<std::string>{"shipped", "edited"}));
    ASSERT_EQ(report.runs.size(), 2u);
    auto firstAxe = [](const App::Sim::RunRecord& run) {
        for (const App::Sim::LevelRecord& level : run.levelRecords)
            if (level.kind == "build" && level.name == "Axe" && level.level == 1) return level;
        // If the axe was never built, this gives a default record and the expectations below are
        // still evaluated.
        return App::Sim::LevelRecord{};
    };
    EXPECT_EQ(report.runs[0].content, "shipped");
    EXPECT_EQ(firstAxe(report.runs[0]).waitedOn, "Wood") << "the wood is brought in 25 s, the build takes 4";
    EXPECT_EQ(report.runs[1].content, "edited");
    // With the build at 40 s and the wood still arriving in 25, the slower of the two is now the
    // build.
    EXPECT_EQ(firstAxe(report.runs[1]).waitedOn, "build time");
    // Ten times 4 s adds 36 s, so a difference of 30 leaves some room for the runs to differ in
    // other ways.
    EXPECT_GT(firstAxe(report.runs[1]).time, firstAxe(report.runs[0]).time + 30);
    const std::string page = ReadText(folder / "report" / "report.html");
    EXPECT_NE(page.find("<b>edited</b> against shipped"), std::string::npos) << "the one-line summary";
    EXPECT_NE(page.find("tutorial on edited"), std::string::npos) << "the edited runs are labelled by the folder";
}

TEST_F(SimulateRunsTest, AJobListPlayedByGnuParallelMergesToTheReportOfJobs) {
    // An assertion, so a machine without the tool fails the test instead of skipping it.
    ASSERT_EQ(std::system("command -v parallel >/dev/null 2>&1"), 0)
        << "GNU parallel is missing: scripts/install-deps installs it";
    const fs::path binary = QS_QUILLSTEAD_BINARY;
    ASSERT_TRUE(fs::exists(binary)) << binary;
    // Both the plan and the direct run start from this string, which guarantees that they cover
    // the same four runs: seeds 3 and 4, each with two strategies.
    const std::string run = Quoted(binary) + " simulate --hours 0.02 --seeds 3-4 --strategy tower-first,random";
    const fs::path plan = folder / "plan";
    ASSERT_EQ(std::system((run + " --plan " + Quoted(plan) + " >/dev/null").c_str()), 0);
    const std::vector<std::string> jobs = Lines(ReadText(plan / "jobs.txt"));
    ASSERT_EQ(jobs.size(), 4u) << "one line per run";
    // Merging before every result is there is refused, and writes nothing.
    EXPECT_NE(std::system((Quoted(binary) + " simulate --merge " + Quoted(plan) + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_FALSE(fs::exists(plan / "report.json"));
    // Each line of jobs.txt is run as a command, up to four at once. GNU parallel exits with a
    // nonzero code when a job fails, so 0 means that all of them succeeded. The --will-cite option
    // silences its citation notice.
    ASSERT_EQ(std::system(("parallel --will-cite -j 4 < " + Quoted(plan / "jobs.txt") + " 2>/dev/null").c_str()), 0);
    ASSERT_EQ(std::system((Quoted(binary) + " simulate --merge " + Quoted(plan) + " --report " +
                           Quoted(folder / "merged") + " >/dev/null")
                              .c_str()),
              0);
    ASSERT_EQ(std::system((run + " --jobs 2 --report " + Quoted(folder / "jobs") + " >/dev/null 2>&1").c_str()), 0);
    ExpectSameReports(folder / "merged", folder / "jobs");
}

TEST_F(SimulateRunsTest, TheBoosterAndTheVisitorGiveTheSameReportInParallelProcessesAsInOne) {
    SimulateOptions options;
    options.hours = 0.035;  // 126 s: the booster's first two videos, the visitor's two openings
    options.seeds = {1};
    options.strategies = {Strategy::Booster, Strategy::Visitor};
    // 0.015 hours are 54 s, well inside the 126 s played, so the visitor has time to come back
    // once.
    options.visitHours = 0.015;
    const auto [one, four] = RunInOneAndFourJobs(options);
    // One seed with two strategies gives two runs, so the call with four jobs has more jobs than
    // runs to share out.
    ASSERT_EQ(one.runs.size(), 2u);
    ASSERT_EQ(four.runs.size(), 2u);
    ExpectSameReports(folder / "one", folder / "four");

    // The booster watched the x2 and the +1 orc videos to their end, one after the other.
    const Json report = Json::parse(ReadText(folder / "one" / "report.json"));
    const Json& booster = report.at("runs").at(0);
    EXPECT_EQ(booster.at("strategy"), "booster");
    std::vector<std::string> watched;
    // Starts below zero so that a reward at time 0 still passes the strictly rising check.
    double last = -1;
    for (const Json& reward : booster.at("rewards")) {
        EXPECT_GT(reward.at("time").get<double>(), last);
        last = reward.at("time").get<double>();
        // Rewards that were not watched still take part in the order check above but are left out
        // of this list.
        if (reward.at("watched").get<bool>()) watched.push_back(reward.at("reward").get<std::string>());
    }
    EXPECT_EQ(watched, (std::vector<std::string>{"x2", "+1 orc"}));
    // The visitor's time away and its gains are in the report and on the page.
    const Json& visitor = report.at("runs").at(1);
    EXPECT_EQ(visitor.at("visits"), 2);
    // Two visits have one stretch of absence between them.
    ASSERT_EQ(visitor.at("timeAway").size(), 1u);
    EXPECT_TRUE(visitor.at("timeAway").at(0).at("gained").contains("Wood"));
    const std::string page = ReadText(folder / "one" / "report.html");
    EXPECT_NE(page.find("<h2>Rewards and time away</h2>"), std::string::npos);
    // The page sums up the same list: one watched video of each kind.
    EXPECT_NE(page.find("x2 1, +1 orc 1"), std::string::npos);
}
