// The simulate command: the same seed gives the same report byte for byte, the tutorial strategy
// reaches the tutorial's goals in their order, the report page is well-formed with one plot per
// series, a data folder is continued, and bad arguments are refused.
#include "app/sim/Simulate.hpp"

#include "app/sim/LevelEffect.hpp"
#include "app/sim/PlayMeasures.hpp"
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/metagame/AirdropController.hpp"
#include "game/persistence/DataLoader.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/GameObject.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
// The one definition of the image reader in this test program.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using App::Sim::Report;
using App::Sim::SimulateOptions;
using App::Sim::Strategy;

// Each test gets a fresh fixture object, but the folder name depends only on the process id, so
// tests in one process share the path in turn and separate processes do not meet. The path is only
// computed here; a test that needs files in it before a run creates the directory itself.
struct SimulateTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("quillstead-simulate-test-" + std::to_string(::getpid()));
    // Runs after each test of the fixture, also after a failed ASSERT has returned early. A folder
    // that was never created is no error, because remove_all then just removes nothing.
    void TearDown() override {
        Morlun::GameData::Loader::DataLoader::ResetForTests();
        fs::remove_all(folder);
    }

    // One simulation; what it printed goes to a scratch file.
    Report Run(SimulateOptions options, int expectedExit = 0) {
        // Filled by the simulation and returned even when the exit code is unexpected, so callers
        // check the number of runs before they index into them.
        Report report;
        // An unnamed file that disappears when it is closed, so the simulation's output stays out
        // of the test log and nothing has to be removed.
        std::FILE* scratch = std::tmpfile();
        const int exitCode = App::Sim::RunSimulation(options, report, scratch, {scratch, false});
        std::fclose(scratch);
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns a Report.
        EXPECT_EQ(exitCode, expectedExit);
        return report;
    }
};

// A minimal well-formedness check: every element is closed in order (the page is written as
// XML-compatible HTML), and the elements of one name are counted.
struct Markup {
    // Stays true until the first mistake, which also sets the problem text. Parsing stops there,
    // so the counts below are complete only when this is still true at the end.
    bool wellFormed = true;
    std::string problem;
    // Counts opening and self-closing tags by name. A name that does not occur has no entry, so
    // at() throws for it while count() gives 0.
    std::map<std::string, int> elements;
    // One entry per svg element in page order, empty when the element has no data-series
    // attribute. The per-plot vectors below grow together with it, so one index means the same
    // plot in each of them.
    std::vector<std::string> svgSeries;
    std::vector<int> polylinesPerSvg;
    std::vector<int> bandsPerSvg;
    // The tick labels of each plot's two axes.
    std::vector<std::vector<std::string>> ticksX, ticksY;
};

// Walks from one '<' to the next '>' and keeps the names of open elements on a stack. It knows
// nothing of quoting, so the page must not hold a bare '<' or '>' inside attribute values or text.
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
        // Moves past the tag before anything else is decided, so each continue below still makes
        // progress, and the text of an element starts at this position.
        at = end + 1;
        // Skips declarations and comments such as <!DOCTYPE html>. The test for an empty tag comes
        // first because the first and last characters are read here and below.
        if (tag.empty() || tag[0] == '!') continue;
        const bool closing = tag[0] == '/';
        const bool selfClosing = tag.back() == '/';
        std::string name = tag.substr(closing ? 1 : 0);
        // Cuts the name at the first space or slash: "/svg" has already lost its leading slash and
        // gives "svg", and "br/" gives "br". With neither character present, find_first_of returns
        // npos and the whole text is kept.
        name = name.substr(0, name.find_first_of(" /"));
        if (closing) {
            // Only the innermost open element may be closed. For <b><i></b> the stack ends in "i",
            // so the problem reads "</b> closes i".
            if (open.empty() || open.back() != name) {
                out.wellFormed = false;
                out.problem = "</" + name + "> closes " + (open.empty() ? std::string("nothing") : open.back());
                return out;
            }
            open.pop_back();
            continue;
        }
        ++out.elements[name];
        // HTML lets meta stand without a closing slash, but here it would stay on the stack and a
        // later closing tag would be blamed. Checking it by name reports the real cause.
        if (name == "meta" && !selfClosing) {
            out.wellFormed = false;
            out.problem = "<meta> not closed";
            return out;
        }
        if (name == "svg") {
            // The searched text is 13 characters long, hence the offsets of 13 below. In svg
            // data-series="tower" it is found at 4, the value starts at 17, the closing quote is
            // at 22, and 22 - 4 - 13 = 5 characters are taken.
            const size_t series = tag.find("data-series=\"");
            out.svgSeries.push_back(series == std::string::npos
                                        ? std::string()
                                        : tag.substr(series + 13, tag.find('"', series + 13) - series - 13));
            // Starts a fresh counter for this plot, so that back() below refers to the svg opened
            // last.
            out.polylinesPerSvg.push_back(0);
            out.bandsPerSvg.push_back(0);
            out.ticksX.emplace_back();
            out.ticksY.emplace_back();
        }
        // A line is credited to the latest svg. Lines before the first one are skipped, since
        // back() on an empty vector is undefined.
        if (name == "polyline" && !out.polylinesPerSvg.empty()) ++out.polylinesPerSvg.back();
        if (name == "polygon" && tag.find("class=\"band\"") != std::string::npos && !out.bandsPerSvg.empty())
            ++out.bandsPerSvg.back();
        if (name == "text" && !out.ticksX.empty()) {
            // The label is the text between this tag and the next '<'. Text elements with another
            // class, such as titles, are read but not stored.
            const std::string label = page.substr(at, page.find('<', at) - at);
            if (tag.find("class=\"tick x\"") != std::string::npos) out.ticksX.back().push_back(label);
            if (tag.find("class=\"tick y\"") != std::string::npos) out.ticksY.back().push_back(label);
        }
        // A self-closing element has no closing tag to match, so pushing it would make the next
        // closing tag look wrong.
        if (!selfClosing) open.push_back(name);
    }
    // Names the innermost element left open. Elements around it may be open too, but one name is
    // enough to find the place.
    if (!open.empty()) {
        out.wellFormed = false;
        out.problem = "<" + open.back() + "> never closed";
    }
    return out;
}

// The page's plots, in order: one per series.
std::vector<std::string> ExpectedPlots() {
    // The result is compared as a whole with the series found in the page, so the order here is
    // part of the expectation. Resource and activity names come from the simulation's own lists,
    // and a name added there is then expected here as well.
    std::vector<std::string> plots = {"tower", "levels"};
    // The kind is the outer loop: the stored plots of all resources come first, then the income
    // plots of all resources, not the two plots of one resource side by side.
    for (const char* kind : {"stored-", "income-"})
        for (const std::string& name : App::Sim::StoredResourceNames()) plots.push_back(kind + name);
    for (const std::string& name : App::Sim::WorkerActivityNames()) plots.push_back("share-" + name);
    plots.emplace_back("bottlenecks");
    plots.emplace_back("level-gaps");
    return plots;
}

// Catches axes whose labels are rounded too coarsely: steps of 0.5 printed without decimals could
// read 0, 0, 1. Only neighbours are compared, and an axis with no label or a single one passes.
void ExpectDistinctTicks(const Markup& page) {
    for (size_t i = 0; i < page.svgSeries.size(); ++i)
        for (const std::vector<std::string>* ticks : {&page.ticksX[i], &page.ticksY[i]})
            for (size_t k = 1; k < ticks->size(); ++k)
                EXPECT_NE((*ticks)[k], (*ticks)[k - 1])
                    << page.svgSeries[i] << ": " << ::testing::PrintToString(*ticks);
}

}  // namespace

TEST_F(SimulateTest, TheSameSeedGivesTheSameReportAndThePageHasOnePlotPerSeries) {
    SimulateOptions options;
    // 0.05 h is 180 s. At one sample every 10 s that makes 18, and the closing one brings the
    // count to the 19 checked below.
    options.hours = 0.05;
    options.seeds = {2};
    // Two strategies with one seed make two runs, in the order given here. The checks of runs[0]
    // and runs[1] and the two line colours rest on that order.
    options.strategies = {Strategy::Random, Strategy::TowerFirst};
    options.reportDir = (folder / "first").string();
    const Report first = Run(options);
    // The report folder is the only option that changes, so a folder name or a clock time written
    // into the report would show up as a difference.
    options.reportDir = (folder / "second").string();
    const Report second = Run(options);

    ASSERT_EQ(first.runs.size(), 2u);
    EXPECT_EQ(first.runs[0].strategy, "random");
    EXPECT_EQ(first.runs[1].strategy, "tower-first");
    EXPECT_GT(first.runs[0].events.size(), 0u);
    // 3 minutes at one sample every 10 s, and the last moment.
    EXPECT_EQ(first.runs[0].time.size(), 19u);
    for (const char* name : {"report.json", "report.html"}) {
        // Binary mode keeps line endings as they are, so that the comparison is of the bytes
        // themselves.
        std::ifstream a(folder / "first" / name, std::ios::binary), b(folder / "second" / name, std::ios::binary);
        std::stringstream textA, textB;
        textA << a.rdbuf();
        textB << b.rdbuf();
        // Two files that are both missing would read as two empty texts and compare equal, so each
        // must have content first.
        EXPECT_FALSE(textA.str().empty()) << name;
        EXPECT_EQ(textA.str(), textB.str()) << name << " differs between two runs with the same seed";
    }

    const Markup page = ParseMarkup(App::Sim::ReportHtml(first));
    // Fatal, because after a mistake the scan stops early and the counts and series below would
    // describe only part of the page.
    ASSERT_TRUE(page.wellFormed) << page.problem;
    EXPECT_EQ(page.elements.at("html"), 1);
    EXPECT_EQ(page.elements.count("script"), 0u) << "the page needs nothing but itself";
    EXPECT_EQ(page.svgSeries, ExpectedPlots());
    // Both strategies in every line plot, one line each; the bottleneck bars have none.
    for (size_t i = 0; i < page.svgSeries.size(); ++i)
        EXPECT_EQ(page.polylinesPerSvg[i], page.svgSeries[i] == "bottlenecks" ? 0 : 2) << page.svgSeries[i];
    ExpectDistinctTicks(page);

    // Chromium draws the page at a laptop's width: the shot shows the plots' colours.
    ASSERT_EQ(std::system("command -v chromium >/dev/null 2>&1"), 0)
        << "chromium is missing: scripts/install-deps --web installs it";
    // Both the picture and the browser's profile lie inside the test folder, so TearDown removes
    // them and the profile of the person running the test is left alone.
    const fs::path shot = folder / "report.png";
    const std::string command =
        "chromium --no-sandbox --headless --disable-gpu --enable-unsafe-swiftshader "
        "--disable-background-networking --disable-component-update --disable-sync "
        "--no-first-run --hide-scrollbars --user-data-dir='" +
        (folder / "chromium").string() + "' --window-size=1200,1400 --screenshot='" + shot.string() + "' 'file://" +
        (folder / "first" / "report.html").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int width = 0, height = 0, channels = 0;
    // The last argument asks for three bytes per pixel whatever the file holds, while channels
    // receives the file's own number. The loop below therefore steps by 3 and not by channels.
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << shot;
    EXPECT_EQ(width, 1200);
    // The first strategy's blue and the second's red, as the plots draw them.
    bool blue = false, red = false;
    // One pixel of the exact colour is enough for each line. Pixels on a line's edge are blended
    // with the background and do not match, so a line must be wide enough to have a fully coloured
    // pixel.
    for (int i = 0; i < width * height; ++i) {
        const unsigned char* p = pixels + 3 * i;
        blue = blue || (p[0] == 0x1f && p[1] == 0x77 && p[2] == 0xb4);
        red = red || (p[0] == 0xd6 && p[1] == 0x27 && p[2] == 0x28);
    }
    // The checks above do not return once the picture is loaded, so the buffer is released on each
    // path that got this far.
    stbi_image_free(pixels);
    EXPECT_TRUE(blue && red) << "the plotted lines are on the page";
}

// The shape of the first forty minutes with the shipped content, not its exact numbers: the
// tribe grows with the tower, what it gathers per minute rises, and levels keep coming.
TEST_F(SimulateTest, TheFirstFortyMinutesGrowTheTribeAndItsIncome) {
    SimulateOptions options;
    // Two thirds of an hour is 2400 s, the end of the last window measured below.
    options.hours = 2.0 / 3.0;
    options.seeds = {2};
    const Report report = Run(options);
    ASSERT_EQ(report.runs.size(), 1u);
    const App::Sim::RunRecord& run = report.runs[0];
    ASSERT_FALSE(run.time.empty());
    // Units gathered per second from `from` to `to` seconds, and the workers at a time.
    auto rate = [&run](double from, double to) {
        // Each sample's income is a rate per minute that holds for the interval ending at that
        // sample. At 30 per minute over 10 s it adds 30 * 10 / 60 = 5 units. The sum runs over all
        // resources, and the first sample has no interval before it, so the loop starts at 1.
        double units = 0;
        for (size_t i = 1; i < run.time.size(); ++i) {
            // The window leaves out its start and includes its end, so an interval ending exactly
            // on the border of two adjoining windows counts in one of them only.
            if (run.time[i] <= from || run.time[i] > to) continue;
            for (const auto& [name, perMinute] : run.income)
                units += perMinute[i] * (run.time[i] - run.time[i - 1]) / 60;
        }
        return units / (to - from);
    };
    auto workersAt = [&run](double at) {
        int workers = 0;
        // Keeps the value of the last sample not later than the given time, which relies on the
        // samples being in time order. With no such sample the result is 0.
        for (size_t i = 0; i < run.time.size() && run.time[i] <= at; ++i) workers = run.workers[i];
        return workers;
    };
    EXPECT_GT(workersAt(2400), workersAt(600)) << "workers join as the tower grows";
    EXPECT_GE(workersAt(2400), 4);
    // Both windows last 600 s, and the later one must be more than a fifth higher: 0.5 units a
    // second early on would ask for more than 0.6 later. The first five minutes are left out of
    // the comparison.
    EXPECT_GT(rate(1800, 2400), 1.2 * rate(300, 900)) << "income rises with the tribe and its upgrades";
    std::vector<double> done;
    for (const App::Sim::LevelRecord& level : run.levelRecords)
        if (level.kind == "build" && level.time >= 1800) done.push_back(level.time);
    // Four levels give at least three gaps, so the median below has an element to read.
    ASSERT_GE(done.size(), 4u) << "levels keep coming in the last ten minutes";
    std::vector<double> gaps;
    for (size_t i = 1; i < done.size(); ++i) gaps.push_back(done[i] - done[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    // After sorting, the middle element is the median for an odd count and the upper of the two
    // middle ones for an even count: with 4 gaps it is index 2, the third shortest. One long wait
    // therefore does not fail the test.
    EXPECT_LE(gaps[gaps.size() / 2], 180.0) << "the median wait for a level stays within three minutes";
}

TEST_F(SimulateTest, TheTutorialStrategyReachesTheTutorialsGoalsInOrder) {
    SimulateOptions options;
    // 720 s of play. No strategy is set, so the test rests on the default being the one that plays
    // the tutorial.
    options.hours = 0.2;
    options.seeds = {1};
    const Report report = Run(options);
    ASSERT_EQ(report.runs.size(), 1u);
    const App::Sim::RunRecord& run = report.runs[0];
    const std::vector<App::Sim::TutorialGoal>& goals = App::Sim::TutorialGoals();
    EXPECT_EQ(run.tutorialGoals, goals.size());

    std::vector<App::Sim::PlayEvent> reached;
    for (const App::Sim::PlayEvent& event : run.events)
        if (event.what == "goal") reached.push_back(event);
    // Fatal, since both lists are indexed together below. It also rejects a goal that was reported
    // twice or left out.
    ASSERT_EQ(reached.size(), goals.size());
    double before = 0;
    for (size_t i = 0; i < goals.size(); ++i) {
        EXPECT_EQ(reached[i].name, goals[i].stepName);
        // Goal events carry their number in the level field, counted from 1, so the goal at index
        // 0 has level 1.
        EXPECT_EQ(reached[i].level, static_cast<int>(i) + 1);
        // Equal times are allowed: one completion may satisfy two goals at the same moment.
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
            // This goal is met by an upgrade and has no entry in the table above, so it is handled
            // before the lookup, which throws for an unknown name. Times are compared exactly, so
            // the goal and the completion must carry the same recorded time and not merely a close
            // one.
            if (goal.name == "upgrade_people")
                found = found || (event.what == "upgrade" && event.time == goal.time);
            else
                found = found || (event.what == "build" && event.time == goal.time &&
                                  event.name == built.at(goal.name).first && event.level == built.at(goal.name).second);
        }
        EXPECT_TRUE(found) << goal.name << " at " << goal.time << " s is not the completion it asks for";
    }
    // The measures of the same run: what each level waited on and changed, the income and the
    // workers' time.
    std::map<std::string, std::string> changed;
    for (const App::Sim::LevelRecord& level : run.levelRecords) {
        if (level.kind != "build") continue;
        // A level is ordered, then fully supplied, then completed. Equal times are accepted
        // between the steps.
        EXPECT_LE(level.orderedAt, level.suppliedAt) << level.name << " " << level.level;
        EXPECT_LE(level.suppliedAt, level.time) << level.name << " " << level.level;
        EXPECT_TRUE(level.waitedOn == "build time" || level.waitedOn == "Wood" || level.waitedOn == "Rock" ||
                    level.waitedOn == "Ore" || level.waitedOn == "Eat")
            << level.waitedOn;
        // The key joins name and level, such as "Tower 1", so that the effects of single levels
        // can be looked up below.
        changed[level.name + " " + std::to_string(level.level)] = App::Sim::ChangedText(level.changed);
    }
    // Looking up a level that was not built gives an empty text, which then shows as a mismatch
    // instead of an exception.
    EXPECT_EQ(changed["Tower 1"], "worker, world level, unlock");
    EXPECT_EQ(changed["WoodStorage 1"], "slots, unlock");
    EXPECT_EQ(changed["Axe 1"], "speed, unlock");
    for (const App::Sim::LevelRecord& level : App::Sim::NoEffect(run)) EXPECT_TRUE(level.changed.empty());
    const std::vector<double>& wood = run.income.at("Wood");
    EXPECT_GT(*std::max_element(wood.begin(), wood.end()), 0.0) << "wood is gathered";
    // The shares describe how the workers spent the time up to a sample, so the first sample is
    // left out. They are fractions of the whole and must add up to 1; the tolerance covers only
    // the rounding of the sum.
    for (size_t k = 1; k < run.time.size(); ++k) {
        double total = 0;
        for (const std::string& name : App::Sim::WorkerActivityNames()) total += run.timeShares.at(name).at(k);
        EXPECT_NEAR(total, 1.0, 1e-9) << "sample " << k;
    }
}

TEST_F(SimulateTest, ADataFolderIsContinuedWhereTheLastRunStopped) {
    SimulateOptions options;
    options.hours = 0.04;
    options.seeds = {2};
    // Both runs use the same options and so the same folder. The first finds it absent and starts
    // anew, the second finds what the first one saved.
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
    // Fatal, because the loop below takes index i to mean the same building in both runs.
    ASSERT_EQ(a.buildings, b.buildings);
    for (size_t i = 0; i < a.buildings.size(); ++i)
        EXPECT_EQ(b.buildingLevels[i].front(), a.buildingLevels[i].back()) << a.buildings[i];
    // Without a goal in the first run, the comparison below would be with 0 and hold for each goal
    // number.
    ASSERT_GT(a.tutorialGoals, 0u);
    for (const App::Sim::PlayEvent& event : b.events) {
        if (event.what == "goal") {
            // If the first run ended after 3 goals, the second may report only 4 and later; a goal
            // numbered 3 or less would mean the tutorial had started over.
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
        // The store is opened on the same folder the simulation gets below. The enclosing block
        // ends this world before the simulation sets up its own.
        Platform::PrefsStore& prefs = Platform::PrefsStore::Install(world.GetEngine(), game.string());
        prefs.SetInt(AirdropController::CountKey, 2);
        // Writes the count to disk, which is the only way it can reach the simulation.
        ASSERT_TRUE(prefs.Commit().IsOk());
    }
    SimulateOptions options;
    options.hours = 0.05;  // three minutes: the axe, then the tower under construction
    options.seeds = {2};
    options.dataDir = game.string();
    const Report report = Run(options);
    ASSERT_EQ(report.runs.size(), 1u);
    // Airdrop events carry the number still owned in the level field, so starting from 2 the
    // expected list is 1, then 0.
    std::vector<int> left;
    for (const App::Sim::PlayEvent& event : report.runs[0].events)
        if (event.what == "airdrop") left.push_back(event.level);
    EXPECT_EQ(left, (std::vector<int>{1, 0})) << "one at a time, a minute apart, until none is left";
    // A new world reads the count from disk again, so this checks what was saved and not what the
    // run held in memory.
    Platform::Testing::TestWorld world;
    EXPECT_EQ(Platform::PrefsStore::Install(world.GetEngine(), game.string()).GetInt(AirdropController::CountKey), 0)
        << "the spent airdrops are saved";
}

TEST(AirdropChoice, IsTheResourceTheLevelStillLacksMostAmongThoseOffered) {
    Platform::Testing::TestWorld world;
    Platform::GameObject& site = Platform::GameObject::Create("Site");
    struct Case {
        const char* what;
        // What counts is the need minus what is booked. In the second case wood lacks 40 - 35 = 5
        // and rock 30 - 0 = 30, so rock is chosen although the level needs more wood in total.
        int wood, woodBooked, rock, rockBooked;
        std::vector<ResourceType> offered;
        // Empty when no resource is lacking any more, as with 40 of 40 and 30 of 30 booked.
        std::optional<ResourceType> expected;
    };
    const std::vector<Case> cases = {
        {"nothing brought yet: the larger need",
         40,
         0,
         30,
         0,
         {ResourceType::Wood, ResourceType::Rock},
         ResourceType::Wood},
        {"the wood mostly on its way: the rock, though the wood is the larger need",
         40,
         35,
         30,
         0,
         {ResourceType::Wood, ResourceType::Rock},
         ResourceType::Rock},
        {"a tie keeps the level's order", 20, 0, 20, 0, {ResourceType::Wood, ResourceType::Rock}, ResourceType::Wood},
        {"rock is not offered", 40, 35, 30, 0, {ResourceType::Wood, ResourceType::Eat}, ResourceType::Wood},
        {"everything on its way: none", 40, 40, 30, 30, {ResourceType::Wood, ResourceType::Rock}, std::nullopt},
    };
    for (const Case& c : cases) {
        auto wood = std::make_shared<BuildRequiredResourceCountModule>(ResourceType::Wood, c.wood, site.GetTransform());
        auto rock = std::make_shared<BuildRequiredResourceCountModule>(ResourceType::Rock, c.rock, site.GetTransform());
        wood->BookPositionsCount(c.woodBooked);
        rock->BookPositionsCount(c.rockBooked);
        // The modules are passed with wood first, and that order decides the tie between 20 and
        // 20.
        EXPECT_EQ(App::Sim::MostLacking({wood, rock}, c.offered), c.expected) << c.what;
        // The cases share one site object, so the positions of each case are destroyed before the
        // next one starts.
        wood->DestroyPositions();
        rock->DestroyPositions();
    }
}

TEST_F(SimulateTest, WithoutADataFolderTheTemporaryOneIsRemoved) {
    // A temporary folder of this test's own, so runs of other tests beside it do not count.
    const fs::path temporary = folder / "tmp";
    fs::create_directories(temporary);
    const char* previous = std::getenv("TMPDIR");
    // Copied at once, because setenv may invalidate the pointer getenv returned. Later the pointer
    // is only tested for null, which tells an unset variable from one that was set but empty.
    const std::string kept = previous ? previous : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);
    SimulateOptions options;
    options.hours = 0.01;
    const Report report = Run(options);
    // The environment belongs to the whole process, so it is restored before the first fatal check
    // could return and leave the changed value to later tests.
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
        // Starts after the first run, so that the captured text belongs to the failing run alone.
        testing::internal::CaptureStderr();
        Run(options, 1);
        const std::string err = testing::internal::GetCapturedStderr();
        if (previous)
            ::setenv("TMPDIR", kept.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        // rfind with position 0 can match only at the very start, so this asks for the prefix; the
        // reason that follows may differ between systems.
        EXPECT_EQ(err.rfind("quillstead: simulate: no temporary data folder could be made: ", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    std::vector<std::string> left;
    // Looks after both runs, so a folder left by the first, successful run would show up here by
    // name.
    for (const fs::directory_entry& entry : fs::directory_iterator(temporary))
        left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << "left behind: " << ::testing::PrintToString(left);
}

TEST(SimulateOptionsTest, BadArgumentsAreRefusedWithOneLine) {
    // Each row holds the words after the command and a piece of the message they must cause. Many
    // rows give only the option's name or the start of the message, which leaves the rest of the
    // wording free.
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
        {{"--hours", "1", "--seeds", "5-2"}, "--seeds: expected whole numbers from 0 as A-B or A,B,C"},
        {{"--hours", "1", "--seed", "1", "--seeds", "1-2"}, "--seed and --seeds"},
        {{"--hours", "1", "--jobs", "0"}, "--jobs: expected a number of processes from 1"},
        {{"--hours", "1", "--content", "/nonexistent-quillstead-content"},
         "--content: /nonexistent-quillstead-content is not a folder"},
        {{"--hours", "1", "--content", QS_SOURCE_DIR}, "holds no scenes/main.json"},
        {{"--hours", "1", "--seeds", "1-2", "--data-dir", "/tmp/x"}, "--data-dir: one data folder plays one game"},
        {{"--merge", "/tmp/x", "--hours", "1"},
         "--merge: draws the report of a job list as planned, so it takes no --hours"},
        {{"--hours", "1", "--seeds", "1-2", "--result", "/tmp/r.json"}, "--result: a result file holds one run"},
        {{"--hours", "1", "--data-dir", ""}, "--data-dir: expected a folder, got an empty name"},
        {{"--hours", "1", "--strategy", "visitor", "--visit-hours", "0"},
         "--visit-hours: expected a number of hours above 0 and up to 10000, got 0"},
        {{"--hours", "1", "--strategy", "visitor", "--visit-hours", "-3"}, "--visit-hours: expected a number"},
        {{"--hours", "1", "--strategy", "visitor", "--visit-hours", "20000"}, "--visit-hours: expected a number"},
        {{"--hours", "1", "--strategy", "visitor", "--visit-hours", "soon"}, "--visit-hours"},
        {{"--hours", "1", "--strategy", "booster", "--visit-hours", "2"},
         "--visit-hours: only the visitor strategy opens and closes the game"},
    };
    for (const auto& [words, expected] : cases) {
        std::vector<std::string> all = {"quillstead", "simulate"};
        all.insert(all.end(), words.begin(), words.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of the list above, so that list must be complete
        // before this loop and outlive the parsing. Adding a word afterwards could move the
        // strings.
        for (std::string& word : all) argv.push_back(word.data());
        SimulateOptions options;
        // A value the parser is not expected to set, so a refusal that leaves the exit code alone
        // is noticed.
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
    EXPECT_EQ(options.seeds, (std::vector<uint64_t>{9}));
    // The strategies keep the order in which they were typed, which is also the order of the runs
    // in a report.
    EXPECT_EQ(options.strategies, (std::vector<Strategy>{Strategy::UpgradesFirst, Strategy::Random}));
    EXPECT_EQ(options.reportDir, "out");

    std::vector<std::string> seeds = {"quillstead", "simulate", "--hours", "1", "--seeds", "1-3,7,2"};
    // The old pointers belong to the previous argument list and would otherwise be parsed in front
    // of the new ones.
    argv.clear();
    for (std::string& word : seeds) argv.push_back(word.data());
    SimulateOptions several;
    ASSERT_TRUE(App::Sim::ParseSimulateOptions(static_cast<int>(argv.size()), argv.data(), several, exitCode));
    // The range gives 1, 2 and 3. The single 2 at the end repeats one of them and adds no second
    // run, so four seeds remain out of five.
    EXPECT_EQ(several.seeds, (std::vector<uint64_t>{1, 2, 3, 7}));
}

TEST(SimulateOptionsTest, TheVisitorOpensTheGameEveryFourHoursUnlessToldOtherwise) {
    auto parse = [](std::vector<std::string> words) {
        // The words arrive by value, so the common beginning can be put in front of each caller's
        // own without changing anything outside.
        words.insert(words.begin(), {"quillstead", "simulate", "--hours", "12", "--strategy", "visitor,booster"});
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        SimulateOptions options;
        int exitCode = -1;
        EXPECT_TRUE(App::Sim::ParseSimulateOptions(static_cast<int>(argv.size()), argv.data(), options, exitCode));
        return options;
    };
    // Nothing about visits is given here, so this is the default; the second call shows that the
    // option replaces it.
    EXPECT_EQ(parse({}).visitHours, 4.0);
    const SimulateOptions options = parse({"--visit-hours", "1.5"});
    EXPECT_EQ(options.visitHours, 1.5);
    EXPECT_EQ(options.strategies, (std::vector<Strategy>{Strategy::Visitor, Strategy::Booster}));
}

TEST_F(SimulateTest, TheVisitorTurnsTheTimeAwayOnAndItsAbsencesAreGivenToTheFastForwardNotToTheLastSeenTime) {
    const fs::path game = folder / "visits";
    SimulateOptions options;
    options.hours = 0.04;        // 144 s
    // 0.015 h is 54 s, so openings fall due at 0, 54 and 108 s. The first visit still lasts at 54
    // s, which leaves two openings and one absence between them.
    options.visitHours = 0.015;  // opened at 0 s and 108 s: the first visit ends once its order is built
    options.strategies = {Strategy::Visitor};
    options.dataDir = game.string();
    const Report report = Run(options);
    ASSERT_EQ(report.runs.size(), 1u);
    const App::Sim::RunRecord& run = report.runs[0];
    EXPECT_EQ(run.visits, 2);
    ASSERT_EQ(run.away.size(), 1u);
    const App::Sim::AwayRecord& away = run.away[0];
    EXPECT_NEAR(away.time, 108.0, 1.0) << "the second opening, once the time away is played";
    EXPECT_GT(away.closedSeconds, 20.0);
    // The time played on return must equal the time the game was closed; the small tolerance is
    // for rounding only.
    EXPECT_NEAR(away.playedSeconds, away.closedSeconds, 1e-6) << "below the cap the whole absence is played";
    EXPECT_FALSE(away.summary.empty());
    // The samples run to the end, one every 10 s, in order.
    ASSERT_FALSE(run.time.empty());
    // Compared with a tolerance of a few rounding steps, since 0.04 has no exact binary form and
    // the end time is derived from it.
    EXPECT_DOUBLE_EQ(run.time.back(), 144.0);
    EXPECT_TRUE(std::is_sorted(run.time.begin(), run.time.end()));
    int builds = 0, settings = 0;
    for (const App::Sim::PlayEvent& event : run.events) {
        // A comparison adds 1 when true and 0 when false, so both counters are updated without
        // branches.
        builds += event.what == "build";
        settings += event.what == "setting";
        if (event.what == "build") {
            // The absence ends at its recorded time and began playedSeconds earlier. One second is
            // cut from each end, because the build that ends the first visit completes right at
            // the border. With 40 s played before 108 s, the checked span would be 69 to 107 s.
            const bool whileAway = event.time > away.time - away.playedSeconds + 1 && event.time < away.time - 1;
            EXPECT_FALSE(whileAway) << event.name << " at " << event.time << ": nothing is ordered while away";
        }
    }
    EXPECT_GT(builds, 0);
    EXPECT_EQ(settings, 1) << "\"Orcs work while the game is closed\" was tapped on once";
    Platform::Testing::TestWorld world;
    // Opened on the game's folder after the run, so the two checks below see the settings as they
    // were saved.
    const Platform::PrefsStore& prefs = Platform::PrefsStore::Install(world.GetEngine(), game.string());
    EXPECT_EQ(prefs.GetInt("Setting.AwayProgress"), 1);
    EXPECT_FALSE(prefs.HasKey("AwayProgress.LastSeen")) << "a simulated absence leaves no last-seen time behind";
}
