// The simulate command: the same seed gives the same report byte for byte, the tutorial strategy
// reaches the tutorial's goals in their order, the report page is well-formed with one plot per
// series, a data folder is continued, and bad arguments are refused.
#include "app/sim/Simulate.hpp"

#include "game/metagame/AirdropController.hpp"
#include "game/persistence/DataLoader.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using App::Sim::Report;
using App::Sim::SimulateOptions;
using App::Sim::Strategy;

struct SimulateTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("quillstead-simulate-test-" + std::to_string(::getpid()));
    void TearDown() override {
        Morlun::GameData::Loader::DataLoader::ResetForTests();
        fs::remove_all(folder);
    }

    // One simulation; what it printed goes to a scratch file.
    Report Run(SimulateOptions options, int expectedExit = 0) {
        Report report;
        std::FILE* scratch = std::tmpfile();
        const int exitCode = App::Sim::RunSimulation(options, report, scratch, {scratch, false});
        std::fclose(scratch);
        EXPECT_EQ(exitCode, expectedExit);
        return report;
    }
};

// A minimal well-formedness check: every element is closed in order (the page is written as
// XML-compatible HTML), and the elements of one name are counted.
struct Markup {
    bool wellFormed = true;
    std::string problem;
    std::map<std::string, int> elements;
    std::vector<std::string> svgSeries;
    std::vector<int> polylinesPerSvg;
};

Markup ParseMarkup(const std::string& page) {
    Markup out;
    std::vector<std::string> open;
    size_t at = 0;
    while ((at = page.find('<', at)) != std::string::npos) {
        const size_t end = page.find('>', at);
        if (end == std::string::npos) {
            out.wellFormed = false;
            out.problem = "an unclosed tag";
            return out;
        }
        std::string tag = page.substr(at + 1, end - at - 1);
        at = end + 1;
        if (tag.empty() || tag[0] == '!') continue;
        const bool closing = tag[0] == '/';
        const bool selfClosing = tag.back() == '/';
        std::string name = tag.substr(closing ? 1 : 0);
        name = name.substr(0, name.find_first_of(" /"));
        if (closing) {
            if (open.empty() || open.back() != name) {
                out.wellFormed = false;
                out.problem = "</" + name + "> closes " + (open.empty() ? std::string("nothing") : open.back());
                return out;
            }
            open.pop_back();
            continue;
        }
        ++out.elements[name];
        if (name == "meta" && !selfClosing) {
            out.wellFormed = false;
            out.problem = "<meta> not closed";
            return out;
        }
        if (name == "svg") {
            const size_t series = tag.find("data-series=\"");
            out.svgSeries.push_back(series == std::string::npos
                                        ? std::string()
                                        : tag.substr(series + 13, tag.find('"', series + 13) - series - 13));
            out.polylinesPerSvg.push_back(0);
        }
        if (name == "polyline" && !out.polylinesPerSvg.empty()) ++out.polylinesPerSvg.back();
        if (!selfClosing) open.push_back(name);
    }
    if (!open.empty()) {
        out.wellFormed = false;
        out.problem = "<" + open.back() + "> never closed";
    }
    return out;
}

}  // namespace

TEST_F(SimulateTest, TheSameSeedGivesTheSameReportAndThePageHasOnePlotPerSeries) {
    SimulateOptions options;
    options.hours = 0.05;
    options.seed = 3;
    options.strategies = {Strategy::Random, Strategy::TowerFirst};
    options.reportDir = (folder / "first").string();
    const Report first = Run(options);
    options.reportDir = (folder / "second").string();
    const Report second = Run(options);

    ASSERT_EQ(first.runs.size(), 2u);
    EXPECT_EQ(first.runs[0].strategy, "random");
    EXPECT_EQ(first.runs[1].strategy, "tower-first");
    EXPECT_GT(first.runs[0].events.size(), 0u);
    // 3 minutes at one sample every 10 s, and the last moment.
    EXPECT_EQ(first.runs[0].time.size(), 19u);
    for (const char* name : {"report.json", "report.html"}) {
        std::ifstream a(folder / "first" / name, std::ios::binary), b(folder / "second" / name, std::ios::binary);
        std::stringstream textA, textB;
        textA << a.rdbuf();
        textB << b.rdbuf();
        EXPECT_FALSE(textA.str().empty()) << name;
        EXPECT_EQ(textA.str(), textB.str()) << name << " differs between two runs with the same seed";
    }

    const Markup page = ParseMarkup(App::Sim::ReportHtml(first));
    ASSERT_TRUE(page.wellFormed) << page.problem;
    EXPECT_EQ(page.elements.at("html"), 1);
    EXPECT_EQ(page.elements.count("script"), 0u) << "the page needs nothing but itself";
    EXPECT_EQ(page.svgSeries, (std::vector<std::string>{"levels", "resources", "level-gaps"}));
    // Both strategies in every plot: two level lines, four resources and one gap line each.
    EXPECT_EQ(page.polylinesPerSvg, (std::vector<int>{4, 8, 2}));
}

TEST_F(SimulateTest, TheTutorialStrategyReachesTheTutorialsGoalsInOrder) {
    SimulateOptions options;
    options.hours = 0.2;
    options.seed = 1;
    const Report report = Run(options);
    ASSERT_EQ(report.runs.size(), 1u);
    const App::Sim::RunRecord& run = report.runs[0];
    const std::vector<App::Sim::TutorialGoal>& goals = App::Sim::TutorialGoals();
    EXPECT_EQ(run.tutorialGoals, goals.size());

    std::vector<App::Sim::PlayEvent> reached;
    for (const App::Sim::PlayEvent& event : run.events)
        if (event.what == "goal") reached.push_back(event);
    ASSERT_EQ(reached.size(), goals.size());
    double before = 0;
    for (size_t i = 0; i < goals.size(); ++i) {
        EXPECT_EQ(reached[i].name, goals[i].stepName);
        EXPECT_EQ(reached[i].level, static_cast<int>(i) + 1);
        EXPECT_GE(reached[i].time, before) << goals[i].stepName;
        before = reached[i].time;
    }
    // Each building goal is the completion of the building the tutorial points at, at that moment.
    const std::map<std::string, std::pair<std::string, int>> built = {
        {"craft_axe", {"Axe", 1}},
        {"build_tower", {"Tower", 1}},
        {"build_workbench", {"Workbench", 1}},
        {"build_wood_storage", {"WoodStorage", 1}},
        {"craft_pickaxe", {"Pickaxe", 1}},
        {"build_house", {"FoodHut", 1}},
        {"Upgrade_inventory", {"BackpackMaker", 1}},
        {"Upgrade_tower", {"Tower", 2}},
    };
    for (const App::Sim::PlayEvent& goal : reached) {
        bool found = false;
        for (const App::Sim::PlayEvent& event : run.events) {
            if (goal.name == "upgrade_people")
                found = found || (event.what == "upgrade" && event.time == goal.time);
            else
                found = found || (event.what == "build" && event.time == goal.time &&
                                  event.name == built.at(goal.name).first && event.level == built.at(goal.name).second);
        }
        EXPECT_TRUE(found) << goal.name << " at " << goal.time << " s is not the completion it asks for";
    }
}

TEST_F(SimulateTest, ADataFolderIsContinuedWhereTheLastRunStopped) {
    SimulateOptions options;
    options.hours = 0.04;
    options.seed = 2;
    options.dataDir = (folder / "game").string();
    const Report first = Run(options);
    ASSERT_EQ(first.runs.size(), 1u);
    EXPECT_FALSE(first.runs[0].resumed);
    EXPECT_TRUE(fs::exists(folder / "game" / "BuildingsData.dat"));
    const Report second = Run(options);
    ASSERT_EQ(second.runs.size(), 1u);
    EXPECT_TRUE(second.runs[0].resumed);
    // The levels built in the first run are there at the start of the second, and its goals
    // take up where the first run's ended.
    const App::Sim::RunRecord& a = first.runs[0];
    const App::Sim::RunRecord& b = second.runs[0];
    ASSERT_EQ(a.buildings, b.buildings);
    for (size_t i = 0; i < a.buildings.size(); ++i)
        EXPECT_EQ(b.buildingLevels[i].front(), a.buildingLevels[i].back()) << a.buildings[i];
    ASSERT_GT(a.tutorialGoals, 0u);
    for (const App::Sim::PlayEvent& event : b.events) {
        if (event.what == "goal") {
            EXPECT_GT(event.level, static_cast<int>(a.tutorialGoals)) << event.name;
        }
    }
}

TEST_F(SimulateTest, AirdropsThePlayerOwnsAreCalledInByTapsWhileAConstructionRuns) {
    const fs::path game = folder / "game";
    fs::create_directories(game);
    {
        // Two airdrops bought in an earlier game on this folder.
        Platform::Testing::TestWorld world;
        Platform::PrefsStore& prefs = Platform::PrefsStore::Install(world.GetEngine(), game.string());
        prefs.SetInt(AirdropController::CountKey, 2);
        ASSERT_TRUE(prefs.Commit().IsOk());
    }
    SimulateOptions options;
    options.hours = 0.05;  // three minutes: the axe, then the tower under construction
    options.seed = 2;
    options.dataDir = game.string();
    const Report report = Run(options);
    ASSERT_EQ(report.runs.size(), 1u);
    std::vector<int> left;
    for (const App::Sim::PlayEvent& event : report.runs[0].events)
        if (event.what == "airdrop") left.push_back(event.level);
    EXPECT_EQ(left, (std::vector<int>{1, 0})) << "one at a time, a minute apart, until none is left";
    Platform::Testing::TestWorld world;
    EXPECT_EQ(Platform::PrefsStore::Install(world.GetEngine(), game.string()).GetInt(AirdropController::CountKey), 0)
        << "the spent airdrops are saved";
}

TEST_F(SimulateTest, WithoutADataFolderTheTemporaryOneIsRemoved) {
    // A temporary folder of this test's own, so runs of other tests beside it do not count.
    const fs::path temporary = folder / "tmp";
    fs::create_directories(temporary);
    const char* previous = std::getenv("TMPDIR");
    const std::string kept = previous ? previous : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);
    SimulateOptions options;
    options.hours = 0.01;
    const Report report = Run(options);
    if (previous)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_EQ(report.runs.size(), 1u);
    EXPECT_FALSE(report.runs[0].time.empty()) << "the game was played";
    {
        // A temporary folder setting that names a file: the run fails with one line, it does not throw.
        const fs::path notAFolder = folder / "not-a-folder";
        std::FILE* file = std::fopen(notAFolder.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
        ::setenv("TMPDIR", notAFolder.c_str(), 1);
        testing::internal::CaptureStderr();
        Run(options, 1);
        const std::string err = testing::internal::GetCapturedStderr();
        if (previous)
            ::setenv("TMPDIR", kept.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        EXPECT_EQ(err.rfind("quillstead: simulate: no temporary data folder could be made: ", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(temporary))
        left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << "left behind: " << ::testing::PrintToString(left);
}

TEST(SimulateOptionsTest, BadArgumentsAreRefusedWithOneLine) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "--hours H is required"},
        {{"--hours", "0"}, "--hours: expected a number of hours above 0"},
        {{"--hours", "-1"}, "--hours"},
        {{"--hours", "many"}, "--hours"},
        {{"--hours", "1", "--seed", "-4"}, "--seed: expected a whole number from 0, got -4"},
        {{"--hours", "1", "--strategy", "greedy"}, "--strategy: no strategy named \"greedy\""},
        {{"--hours", "1", "--strategy", "tutorial,"}, "--strategy: no strategy named \"\""},
        {{"--hours", "1", "--strategy", "tutorial,random", "--data-dir", "/tmp/x"}, "--data-dir: one data folder"},
        {{"--hours", "1", "--speed", "2"}, "--speed"},
        {{"--hours", "1", "--data-dir", ""}, "--data-dir: expected a folder, got an empty name"},
    };
    for (const auto& [words, expected] : cases) {
        std::vector<std::string> all = {"quillstead", "simulate"};
        all.insert(all.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& word : all) argv.push_back(word.data());
        SimulateOptions options;
        int exitCode = -1;
        ::testing::internal::CaptureStderr();
        const bool run = App::Sim::ParseSimulateOptions(static_cast<int>(argv.size()), argv.data(), options, exitCode);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(run) << ::testing::PrintToString(words);
        EXPECT_EQ(exitCode, 2) << ::testing::PrintToString(words);
        EXPECT_NE(said.find(expected), std::string::npos) << said;
        EXPECT_NE(said.find("usage: quillstead simulate"), std::string::npos) << said;
    }

    std::vector<std::string> all = {"quillstead", "simulate", "--hours",    "2.5",
                                    "--seed",     "9",        "--strategy", "upgrades-first,random",
                                    "--report",   "out"};
    std::vector<char*> argv;
    for (std::string& word : all) argv.push_back(word.data());
    SimulateOptions options;
    int exitCode = -1;
    ASSERT_TRUE(App::Sim::ParseSimulateOptions(static_cast<int>(argv.size()), argv.data(), options, exitCode));
    EXPECT_EQ(options.hours, 2.5);
    EXPECT_EQ(options.seed, 9u);
    EXPECT_EQ(options.strategies, (std::vector<Strategy>{Strategy::UpgradesFirst, Strategy::Random}));
    EXPECT_EQ(options.reportDir, "out");
}
