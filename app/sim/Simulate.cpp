/*
 * Plays the game without a window by an automatic player and turns the runs into summary lines, a
 * result file, a job list or a report. ParseSimulateOptions checks the command line; RunSimulation
 * then merges a job list's results, writes such a list, or plays what PlannedRuns lays out, in
 * this process or through PlayInProcesses. RunOne plays one run, frame by frame, and Sample copies
 * the game's state into its RunRecord at fixed intervals. The loader, the log sink and an
 * environment variable belong to the whole process, so runs reset them or put them back.
 */
#include "app/sim/Simulate.hpp"

#include "app/GameApp.hpp"
#include "app/sim/RunResult.hpp"
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/ResourceStorage.hpp"
#include "game/buildings/WorldTower.hpp"
#include "game/core/GameManager.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/types/ResourceType.hpp"
#include "game/ui/AwayProgress.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/OneLine.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace App::Sim {

namespace fs = std::filesystem;

namespace {

// Game time moves by this fixed step however long a frame takes to compute, so an hour of game
// time is 108000 frames on a slow and on a fast machine.
constexpr double kFrameTime = 1.0 / 30.0;
// Upper limit for both --hours and --visit-hours.
constexpr double kMaxHours = 10000;
// ParseSeeds applies this to a single range and to the list as a whole.
constexpr uint64_t kMaxSeeds = 1000;
constexpr int64_t kMaxJobs = 1024;
// The visitor plays this long after the time away before it stops ordering buildings; it
// closes the game once no construction runs, or at the latest after the longest visit.
constexpr double kVisitSeconds = 60.0;
constexpr double kLongestVisitSeconds = 1800.0;
// Frames per slice of the time away: slices that do not depend on the machine's speed.
constexpr int kAwaySliceFrames = 30;

// A content folder's name in the report: its last part ("edited" for "copies/edited/").
std::string ContentName(const std::string& folder) {
    // A trailing slash leaves filename() empty after normalising, and parent_path() then strips
    // that slash. Where no usable last part exists, as for "." or "/", the text is returned as it
    // was given.
    fs::path path = fs::path(folder).lexically_normal();
    if (path.filename().empty()) path = path.parent_path();
    const std::string name = path.filename().string();
    return name.empty() || name == "." ? folder : name;
}

// Returns 2, the exit code of a refused command line. Failures while playing or writing give 1 or
// the game's own code and do not print the usage.
int Fail(const std::string& message) {
    std::fprintf(stderr, "quillstead: simulate: %s\n%s", message.c_str(), SimulateUsage().c_str());
    return 2;
}

// The system's temporary folder (TMPDIR, else /tmp), or why it cannot be used.
std::string TemporaryRoot(std::string& why) {
    std::error_code error;
    const fs::path root = fs::temp_directory_path(error);
    if (error) why = error.message();
    return error ? std::string() : root.string();
}

// A fresh folder under the system's temporary folder, empty (with `why` set) when none can be made.
std::string MakeTemporaryFolder(std::string& why) {
    const std::string root = TemporaryRoot(why);
    if (root.empty()) return {};
    // mkdtemp replaces the six X in place, so the pattern has to be a string of our own, and it
    // holds the new folder's name afterwards.
    std::string pattern = (fs::path(root) / "quillstead-simulate-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        why = std::string(std::strerror(errno)) + " in " + root;
        return {};
    }
    return pattern;
}

// Whether the folder holds a game already: any save file or stored values.
bool HoldsAGame(const std::string& folder) {
    // With the error code, exists() reports trouble as false and does not throw, so a folder that
    // cannot be looked into counts as holding no game.
    std::error_code error;
    for (const char* name :
         {"SettingData.dat", "BuildingsData.dat", "WorldData.dat", "PeoplesData.dat", "prefs.sqlite"})
        if (fs::exists(fs::path(folder) / name, error)) return true;
    return false;
}

// Units in the storages, by resource name.
std::map<std::string, int> StoredUnits(Platform::Engine& engine) {
    // Added up by type first, since several storages can hold the same resource: 30 units in one
    // and 20 in another give 50. The result has an entry for each stored resource name, 0 where
    // there is no storage, which keeps the series in Sample equally long.
    std::map<ResourceType, int> stored;
    if (BuildingsManager* buildings = engine.FindObjectOfType<BuildingsManager>())
        for (const ResourceStorage* storage : buildings->ActiveStorages())
            stored[storage->StorageType()] += storage->CountFacticalResources();
    std::map<std::string, int> named;
    for (const std::string& name : StoredResourceNames())
        named[name] = stored[ParseResourceType(name).value_or(ResourceType::None)];
    return named;
}

// A sample while the game is closed: what the last one showed, nothing gathered, nobody at work.
void RepeatLastSample(RunRecord& record, double seconds) {
    // With no sample yet there is nothing to repeat. Past this line back() is valid on the tower,
    // worker and food lists, because Sample adds to them whenever it adds a time.
    if (record.time.empty()) return;
    record.time.push_back(seconds);
    record.towerLevel.push_back(record.towerLevel.back());
    for (std::vector<int>& levels : record.buildingLevels)
        if (!levels.empty()) levels.push_back(levels.back());
    for (auto& [name, values] : record.stored)
        if (!values.empty()) values.push_back(values.back());
    record.workers.push_back(record.workers.back());
    record.foodSpentOnUpgrades.push_back(record.foodSpentOnUpgrades.back());
    // The zeros are stored and not skipped, so that position k of these series still belongs to
    // the k-th time.
    for (auto& [name, values] : record.income) values.push_back(0.0);
    for (auto& [name, values] : record.timeShares) values.push_back(0.0);
}

// Reads the state of the game into the record's next sample.
void Sample(RunRecord& record, Platform::Engine& engine, AutoPlayer& player, double seconds) {
    BuildingsManager* buildings = engine.FindObjectOfType<BuildingsManager>();
    // The building list is read once, at the first sample that finds it. Later samples file levels
    // by position in that list, also across a visitor's openings, so the game has to keep the
    // buildings in the same order for the whole run.
    if (buildings && record.buildings.empty()) {
        for (BuildingHandler& handler : buildings->Buildings())
            record.buildings.push_back(handler.Building() ? handler.Building()->Name() : std::string("?"));
        record.buildingLevels.assign(record.buildings.size(), {});
        if (const WorldTower* tower = buildings->WorldTower()) record.towerName = tower->Name();
    }
    // From here on, one value goes into each list per call, with 0 standing in for a missing
    // tower, building or manager. Leaving one out would shift that list against the times.
    record.time.push_back(seconds);
    const WorldTower* tower = buildings ? buildings->WorldTower() : nullptr;
    record.towerLevel.push_back(tower ? tower->BuildingLevel() : 0);
    for (size_t i = 0; i < record.buildingLevels.size(); ++i) {
        const BaseBuilding* building =
            buildings && i < buildings->Buildings().size() ? buildings->Buildings()[i].Building() : nullptr;
        record.buildingLevels[i].push_back(building ? building->BuildingLevel() : 0);
    }
    for (const auto& [name, count] : StoredUnits(engine)) record.stored[name].push_back(count);
    const PeoplesManager* peoples = engine.FindObjectOfType<PeoplesManager>();
    record.workers.push_back(peoples ? static_cast<int>(peoples->GetActivePeoples().size()) : 0);
    record.foodSpentOnUpgrades.push_back(player.FoodSpentOnUpgrades());
    std::vector<double> income, shares;
    // The measures arrive as bare lists: position i stands for the i-th resource name in `income`
    // and the i-th activity name in `shares`. The loops stop at the shorter side.
    player.Measures().TakeSample(seconds, income, shares);
    for (size_t i = 0; i < income.size() && i < StoredResourceNames().size(); ++i)
        record.income[StoredResourceNames()[i]].push_back(income[i]);
    for (size_t i = 0; i < shares.size() && i < WorkerActivityNames().size(); ++i)
        record.timeShares[WorkerActivityNames()[i]].push_back(shares[i]);
}

// The content a run plays: the game reads its assets from the folder named by
// QUILLSTEAD_ASSETS while this lives; the variable is put back as it was afterwards.
class ContentFolder {
public:
    explicit ContentFolder(const std::string& folder) {
        // An empty folder means the shipped content: the variable is left alone, and since _set
        // stays false the destructor leaves it alone too.
        if (folder.empty()) return;
        const char* previous = std::getenv(kVariable);
        _had = previous != nullptr;
        // Copied into a string, because the pointer from getenv may become invalid with the setenv
        // that follows.
        if (previous) _previous = previous;
        ::setenv(kVariable, folder.c_str(), 1);
        _set = true;
    }
    // A variable that was not set before is removed again and not set to an empty text; _had keeps
    // the two cases apart.
    ~ContentFolder() {
        if (!_set) return;
        if (_had)
            ::setenv(kVariable, _previous.c_str(), 1);
        else
            ::unsetenv(kVariable);
    }
    // A copy would put the variable back a second time, possibly while another run relies on it.
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

private:
    static constexpr const char* kVariable = "QUILLSTEAD_ASSETS";
    bool _set = false;
    bool _had = false;
    std::string _previous;
};

// Reports how far a run has come: on a terminal as one line redrawn in place, elsewhere as
// separate lines. The wall clock starts with construction, so the time the game takes to start
// counts in Elapsed() and in the speed.
class ProgressBar {
public:
    ProgressBar(ProgressOutput output, std::string strategy, double total)
        : _out(output), _strategy(std::move(strategy)), _total(total), _start(Clock::now()) {}

    // Meant to be called at each frame; it decides by itself whether anything is printed. `last`
    // asks for the closing state.
    void Show(double seconds, int levels, bool last = false) {
        const double wall = Elapsed();
        if (_out.terminal) {
            // At most one redraw per 0.2 s of wall time, so that printing does not slow the run.
            // The last call draws regardless.
            if (!last && wall < _nextDraw) return;
            _nextDraw = wall + 0.2;
            // The cap at 1 matters: a time past the total would make 30 - filled negative, and as
            // a size_t that is an enormous string length. Half the run gives 15 marks and 15 dots.
            const double share = _total > 0 ? std::min(1.0, seconds / _total) : 1.0;
            const int filled = static_cast<int>(share * 30);
            std::fprintf(_out.stream, "\r%-14s [%s%s] %s / %s  %d levels  %s ", _strategy.c_str(),
                         std::string(size_t(filled), '#').c_str(), std::string(size_t(30 - filled), '.').c_str(),
                         Clocked(seconds).c_str(), Clocked(_total).c_str(), levels, Speed(seconds, wall).c_str());
            if (last) std::fputc('\n', _out.stream);
        } else {
            // A line at every tenth of the run, and at the end.
            const int tenth = _total > 0 ? static_cast<int>(seconds / _total * 10 + 1e-9) : 10;
            // A tenth that was already printed is not printed again. The last call still prints
            // unless the tenth line is out: a run of 100 s that stops at 45 s prints at 10, 20, 30
            // and 40 s and once more at its end. The 1e-9 above keeps a time that falls short of a
            // tenth by a rounding error inside it.
            if (tenth <= _lastTenth && (!last || _lastTenth >= 10)) return;
            _lastTenth = tenth;
            std::fprintf(_out.stream, "simulate %s: %s of %s, %d levels, %s\n", _strategy.c_str(),
                         Clocked(seconds).c_str(), Clocked(_total).c_str(), levels, Speed(seconds, wall).c_str());
        }
        std::fflush(_out.stream);
    }

    // The steady clock is not moved by changes to the system time, so the difference cannot run
    // backwards.
    double Elapsed() const { return std::chrono::duration<double>(Clock::now() - _start).count(); }

    // Rounded to whole seconds before it is split up: 3725.4 becomes 3725 and is shown as 1:02:05.
    static std::string Clocked(double seconds) {
        const long long whole = std::llround(seconds);
        return fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
    }
    // 3600 s of game time in 7.2 s of wall time read "500x real time". The dash avoids a division
    // by zero right after the start.
    static std::string Speed(double seconds, double wall) {
        if (wall <= 0) return "-";
        return fmt::format("{:.0f}x real time", seconds / wall);
    }

private:
    using Clock = std::chrono::steady_clock;
    ProgressOutput _out;
    std::string _strategy;
    double _total;
    Clock::time_point _start;
    double _nextDraw = 0;
    int _lastTenth = 0;
};

// The visitor's run: the game is opened at every multiple of the visit interval, plays the time
// it was closed through the game's own fast-forward (given outright: when the player was last
// seen is neither read nor written), then the visitor plays a short while, ordering what it
// can, and closes the game. Nothing is played while the game is closed beyond what the
// fast-forward plays (at most its cap); the samples of those hours repeat the state at closing.
int PlayVisits(const SimulateOptions& options, const RunSpec& spec, const std::string& folder, RunRecord& record,
               std::string& summary, ProgressOutput progress, double sampleSeconds) {
    const double total = options.hours * 3600.0;
    const double interval = options.visitHours * 3600.0;
    // The game's log is silenced for all visits. The sink that was there is put back just before
    // the return, so an early return added in between would leave the process without its log.
    Platform::Log::Sink previous = Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    // One player serves every opening, so its events, levels and counts cover the whole run. It is
    // detached from a game before that game is finished.
    AutoPlayer player(spec.strategy, spec.seed);
    ProgressBar bar(progress, spec.label, total);
    // nextSample and closedAt are seconds of the run. Each opened game counts its own time from 0,
    // and `origin` below converts between the two.
    double nextSample = 0, closedAt = 0, awayPlayed = 0;
    int exitCode = 0;
    bool playable = false;
    for (int visit = 0; exitCode == 0; ++visit) {
        // The next multiple of the interval at or after the closing. With 4 hours (14400 s), a
        // game closed at 900 s opens at 14400 s, and one closed at 15300 s opens at 28800 s. The
        // 1e-9 keeps a closing that lies on a multiple, give or take rounding, from skipping to
        // the following one.
        const double opensAt = visit == 0 ? 0.0 : std::ceil(closedAt / interval - 1e-9) * interval;
        if (opensAt + 1e-9 >= total) break;
        const double closed = opensAt - closedAt;
        const double played = std::min(closed, Game::UI::AwayProgress::MaxAwaySeconds);
        // The run's time at the game's time 0: the fast-forward plays the last `played` seconds.
        const double origin = opensAt - played;
        // Fills the closed time that the fast-forward will not play. If the cap were 2 hours, a
        // game closed at 0:15 and opened at 4:00 would get repeated samples up to 2:00; the
        // samples from 2:00 on come from the game itself.
        while (nextSample + 1e-9 < origin && !record.time.empty()) {
            RepeatLastSample(record, nextSample);
            nextSample += sampleSeconds;
        }
        // Done before each opening, so that the loader's state from the previous game in this
        // process is not carried into the next one.
        Morlun::GameData::Loader::DataLoader::ResetForTests();
        Options game;
        game.headless = true;
        // Each opening has a seed of its own, yet a repeatable one: a run with seed 7 opens its
        // games with 7, 8, 9 and so on.
        game.seed = spec.seed + static_cast<uint64_t>(visit);
        game.seedGiven = true;
        game.dataDir = folder;
        game.awayProgress = true;
        game.givenAwaySeconds = played;
        game.awaySliceFrames = kAwaySliceFrames;
        // The game's clock starts at `origin`, so this length makes it stop at the end of the run
        // at the latest: of 8 hours, a game with its origin at 2 hours may run 6.
        game.seconds = total - origin;
        App::GameApp app(game);
        if (!app.Start()) {
            // A failed start must end in a nonzero code even if the game reports 0, or the run
            // would pass as a success.
            exitCode = app.ExitCode() != 0 ? app.ExitCode() : 1;
            app.Finish();
            break;
        }
        ++record.visits;
        Game::UI::AwayProgress* away = app.GetEngine().FindObjectOfType<Game::UI::AwayProgress>();
        // The first opening has no time away, and without an AwayProgress object there is nothing
        // to wait for; both count as done from the start. Below, `away` is used only while this is
        // false, so it is not null there.
        bool awayDone = played <= 0 || !away, awayBegun = false;
        std::map<std::string, int> before;
        // Run time at which the visitor's own play began; negative as long as it has not.
        double playFrom = -1;
        while (app.Running()) {
            app.Frame(kFrameTime);
            Platform::Engine& engine = app.GetEngine();
            const double now = origin + engine.Time();
            if (!awayDone) {
                // The stores are counted in the first frame that shows a time to be played, as the
                // base for the gains.
                if (!awayBegun && away->TotalSeconds() > 0) {
                    awayBegun = true;
                    before = StoredUnits(engine);
                }
                if (awayBegun && away->PendingSeconds() <= 0) {
                    awayDone = true;
                    AwayRecord gains{now, closed, away->TotalSeconds(), {}, away->Summary()};
                    // The gain is the difference of two counts: 40 units before and 55 after give
                    // 15. It is negative when more was used than gathered.
                    for (const auto& [name, count] : StoredUnits(engine)) gains.gained[name] = count - before[name];
                    awayPlayed += away->TotalSeconds();
                    record.away.push_back(std::move(gains));
                }
                // Nobody taps while the time away plays.
                player.Watch(engine, now);
            } else {
                // The visit is timed from the first frame in which the player is ready once the
                // time away is done, so loading does not shorten it. After kVisitSeconds ordering
                // is switched off while the frames go on, which lets a running construction
                // finish.
                if (playFrom < 0 && player.Ready()) playFrom = now;
                player.SetOrdering(playFrom < 0 || now - playFrom < kVisitSeconds);
                player.Update(engine, now);
            }
            // A loop, because several sample times may be due at once, for instance when the
            // player becomes ready late. Each gets an entry under its own time, so the times stay
            // evenly spaced.
            while (player.Ready() && now + 1e-9 >= nextSample && nextSample <= total + 1e-9) {
                Sample(record, engine, player, nextSample);
                nextSample += sampleSeconds;
            }
            bar.Show(now, player.LevelsBuilt());
            // The visitor leaves after 60 s if no construction runs, and otherwise waits for it,
            // up to 1800 s. The first limit is tested with the same kVisitSeconds that stopped the
            // ordering.
            if (playFrom >= 0 && ((now - playFrom + 1e-9 >= kVisitSeconds && !player.ConstructionRunning()) ||
                                  now - playFrom + 1e-9 >= kLongestVisitSeconds))
                break;
        }
        // Read before Finish() and turned into run time; the next opening is worked out from it.
        closedAt = origin + app.GameSeconds();
        playable = playable || player.Ready();
        // The player outlives this game, so it has to let go of the engine before the game is
        // finished and destroyed.
        player.Detach();
        app.Finish();
        if (app.ExitCode() != 0) exitCode = app.ExitCode();
    }
    // The run ends with the game closed: the state at closing stands until the end.
    while (nextSample <= total + 1e-9 && !record.time.empty()) {
        RepeatLastSample(record, nextSample);
        nextSample += sampleSeconds;
    }
    // Covers a run whose length is not a multiple of the sample step: 25 s sampled each 10 s gives
    // 0, 10 and 20, and this adds 25.
    if (!record.time.empty() && record.time.back() + 1e-9 < total) RepeatLastSample(record, total);
    record.events = player.Events();
    record.levelRecords = player.Measures().Levels();
    bar.Show(total, player.LevelsBuilt(), true);
    const double wall = bar.Elapsed();
    std::string gained;
    // Adds up the gains of all the times away. Resources with a total of 0 or less are left out of
    // the line.
    std::map<std::string, int> sum;
    for (const AwayRecord& away : record.away)
        for (const auto& [name, count] : away.gained) sum[name] += count;
    for (const std::string& name : StoredResourceNames())
        if (sum[name] > 0) gained += fmt::format("{}+{} {}", gained.empty() ? "" : ", ", sum[name], name);
    summary = fmt::format(
        "simulate {}: {} of game time in {:.2f} s ({}), tower level {}, {} levels built, {} upgrades bought, "
        "{} visits, {} of time away played{}",
        spec.label, ProgressBar::Clocked(total), wall, ProgressBar::Speed(total, wall),
        record.towerLevel.empty() ? 0 : record.towerLevel.back(), player.LevelsBuilt(), player.UpgradesBought(),
        record.visits, ProgressBar::Clocked(awayPlayed), gained.empty() ? std::string() : " (" + gained + ")");
    // A game can end with code 0 without the player having been able to act. That is counted as a
    // failure, since its record holds no samples.
    if (exitCode == 0 && !playable) {
        std::fprintf(stderr, "quillstead: simulate: %s: the game never became playable\n", spec.label.c_str());
        exitCode = 1;
    }
    Platform::Log::SetSink(previous);
    return exitCode;
}

// ", 5 rewards watched (x2 2, +1 orc 1, airplane 2)"
std::string RewardsText(const std::map<std::string, int>& watched) {
    // The list fixes the order in the text and also what is counted: a reward under another name
    // does not enter the total. Without any, the text is ", 0 rewards watched".
    int total = 0;
    std::string each;
    for (const char* name : {"x2", "+1 orc", "airplane", "cow"}) {
        auto it = watched.find(name);
        if (it == watched.end() || it->second == 0) continue;
        total += it->second;
        each += fmt::format("{}{} {}", each.empty() ? "" : ", ", name, it->second);
    }
    return fmt::format(", {} rewards watched{}", total, each.empty() ? std::string() : " (" + each + ")");
}

// One run. Returns the run's exit code; `summary` is its line of output.
int RunOne(const SimulateOptions& options, const RunSpec& spec, RunRecord& record, std::string& summary,
           ProgressOutput progress, double sampleSeconds) {
    const Strategy strategy = spec.strategy;
    // A folder named by --data-dir is used as it is and kept with its saves; a temporary one is
    // removed again once the run has been played.
    std::string folder = options.dataDir;
    const bool temporary = folder.empty();
    if (temporary) {
        std::string why;
        folder = MakeTemporaryFolder(why);
        if (folder.empty()) {
            std::fprintf(stderr, "quillstead: simulate: no temporary data folder could be made: %s\n",
                         Platform::OneLine(why).c_str());
            return 1;
        }
    }
    record.strategy = StrategyName(strategy);
    record.content = spec.content;
    record.seed = spec.seed;
    // Asked before the game starts, so that it tells what the folder held before this run.
    record.resumed = HoldsAGame(folder);
    // Lives until RunOne returns, so the content folder stays in force through each opening that
    // PlayVisits makes.
    const ContentFolder content(spec.contentDir);

    // The visitor opens and closes the game many times and has a loop of its own; the other
    // strategies play one game from start to end.
    if (strategy == Strategy::Visitor) {
        const int exitCode = PlayVisits(options, spec, folder, record, summary, progress, sampleSeconds);
        Morlun::GameData::Loader::DataLoader::ResetForTests();
        if (temporary) {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
        return exitCode;
    }

    Morlun::GameData::Loader::DataLoader::ResetForTests();
    Options game;
    game.headless = true;
    game.seed = spec.seed;
    game.seedGiven = true;
    game.dataDir = folder;
    game.awayProgress = false;
    const double total = options.hours * 3600.0;
    game.seconds = total;
    int exitCode = 0;
    bool playable = false;
    {
        // The block ends the game's life before the loader is reset and the folder removed. The
        // player is declared after the game and is therefore destroyed before it.
        App::GameApp app(game);
        // The game's own log is not the simulation's output.
        Platform::Log::Sink previous = Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
        AutoPlayer player(strategy, spec.seed);
        ProgressBar bar(progress, spec.label, total);
        if (app.Start()) {
            double nextSample = 0;
            while (app.Running()) {
                app.Frame(kFrameTime);
                Platform::Engine& engine = app.GetEngine();
                const double now = engine.Time();
                player.Update(engine, now);
                // The sample is filed under its planned time and not the frame's, so the first
                // frame at or after 10 s is stored as 10. One test per frame is enough here, as
                // the step from SampleSeconds is at least 10 s and a frame lasts 1/30 s.
                if (player.Ready() && now + 1e-9 >= nextSample) {
                    Sample(record, engine, player, nextSample);
                    nextSample += sampleSeconds;
                }
                bar.Show(now, player.LevelsBuilt());
            }
            // Closes the series at the end of the run if the last regular sample fell short of it.
            if (player.Ready() && (record.time.empty() || record.time.back() + 1e-9 < total))
                Sample(record, app.GetEngine(), player, total);
            record.events = player.Events();
            record.tutorialGoals = player.GoalsDone();
            playable = player.Ready();
            const double played = app.GameSeconds();
            bar.Show(played, player.LevelsBuilt(), true);
            const double wall = bar.Elapsed();
            player.Detach();
            record.levelRecords = player.Measures().Levels();
            app.Finish();
            // The end of the line depends on the strategy: tutorial goals, the Booster's rewards,
            // or nothing.
            summary = fmt::format(
                "simulate {}: {} of game time in {:.2f} s ({}), tower level {}, {} levels built, "
                "{} upgrades bought{}",
                spec.label, ProgressBar::Clocked(played), wall, ProgressBar::Speed(played, wall),
                record.towerLevel.empty() ? 0 : record.towerLevel.back(), player.LevelsBuilt(), player.UpgradesBought(),
                FollowsTutorial(strategy)
                    ? fmt::format(", {} of {} tutorial goals", player.GoalsDone(), TutorialGoals().size())
                : strategy == Strategy::Booster ? RewardsText(player.RewardsWatched())
                                                : std::string());
        } else {
            // When the start fails the summary stays empty, and RunSimulation then prints no line
            // for this run.
            player.Detach();
            app.Finish();
        }
        exitCode = app.ExitCode();
        // Also catches a failed start for which the game gave no error code, because `playable` is
        // still false then.
        if (exitCode == 0 && !playable) {
            std::fprintf(stderr, "quillstead: simulate: %s: the game never became playable\n", spec.label.c_str());
            exitCode = 1;
        }
        Platform::Log::SetSink(previous);
    }
    // Comes after the block, when the game no longer exists and cannot use the loader or the
    // folder.
    Morlun::GameData::Loader::DataLoader::ResetForTests();
    if (temporary) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    return exitCode;
}

// ---- several runs: processes, result files, job lists

// Writes `text` to `path` through a temporary file beside it, so a reader never sees half.
bool WriteWhole(const fs::path& path, const std::string& text, std::string& why) {
    // Placed in the same folder, and so on the same file system, where a rename replaces the
    // target in a single step.
    const fs::path partial = path.string() + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        if (!file) {
            why = "cannot be written";
            return false;
        }
    }
    std::error_code error;
    fs::rename(partial, path, error);
    if (error) {
        // The reason is taken first, since the remove below overwrites `error`.
        why = error.message();
        fs::remove(partial, error);
        return false;
    }
    return true;
}

// False when the file cannot be opened or a read fails. An empty file is read as an empty text
// with true, and the parser refuses it afterwards.
bool ReadWhole(const fs::path& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::stringstream buffer;
    buffer << file.rdbuf();
    text = buffer.str();
    return !file.bad();
}

// `why` is worded to follow the file's path in the caller's message. ParseRunResult first leaves
// its raw error there, which is then wrapped in a sentence.
bool ReadResult(const fs::path& path, RunResult& result, std::string& why) {
    std::string text;
    if (!ReadWhole(path, text)) {
        why = "is missing";
        return false;
    }
    if (!ParseRunResult(text, result, why)) {
        why = "is not a complete result (" + Platform::OneLine(why) + ")";
        return false;
    }
    return true;
}

// Plays the runs `jobs` at a time, each in a child process of its own (the game keeps
// process-wide state, so two games never share a process); each child hands its record back
// through a result file. The records are put in the runs' order whatever order they end in.
int PlayInProcesses(const SimulateOptions& options, const std::vector<RunSpec>& runs, unsigned jobs,
                    std::vector<RunResult>& results, ProgressOutput progress, double sampleSeconds) {
    std::string why;
    const std::string folder = MakeTemporaryFolder(why);
    if (folder.empty()) {
        std::fprintf(stderr, "quillstead: simulate: no temporary folder for the runs' results could be made: %s\n",
                     Platform::OneLine(why).c_str());
        return 1;
    }
    // Named by the run's index, which parent and child both know, so a result finds its place
    // without any other exchange.
    auto resultPath = [&](size_t i) { return fs::path(folder) / fmt::format("run-{:04}.json", i); };
    // Process id of each child still running, with the index of the run it plays.
    std::map<pid_t, size_t> running;
    // `next` counts the runs started and `done` those that ended, so the runs below `next` are the
    // ones that may have left a result.
    size_t next = 0, done = 0;
    int exitCode = 0;
    // Text still buffered at the fork would be copied into each child and printed again by the
    // child's own flush.
    std::fflush(nullptr);
    while (done < runs.size()) {
        // Once something failed no further run is started, but the outer loop goes on waiting for
        // the children that are still playing.
        while (running.size() < jobs && next < runs.size() && exitCode == 0) {
            const pid_t child = ::fork();
            if (child < 0) {
                std::fprintf(stderr, "quillstead: simulate: no process for run %s: %s\n", runs[next].label.c_str(),
                             std::strerror(errno));
                exitCode = 1;
                break;
            }
            if (child == 0) {
                RunResult result;
                // Children keep their progress to themselves, as several bars would overwrite each
                // other; the parent prints a line per finished run. Without /dev/null they fall
                // back to stderr in the line-by-line style.
                std::FILE* quiet = std::fopen("/dev/null", "w");
                result.exitCode = RunOne(options, runs[next], result.record, result.summary,
                                         ProgressOutput{quiet ? quiet : stderr, false}, sampleSeconds);
                std::string ignored;
                // Written for a failed run too, so its exit code and summary reach the parent
                // inside the file.
                const bool written = WriteWhole(resultPath(next), RunResultJson(result), ignored);
                std::fflush(nullptr);
                // No exit handlers: they belong to the parent (and its buffers were flushed before).
                ::_exit(written ? result.exitCode : 1);
            }
            // Reached by the parent alone, since the child leaves through _exit. The index is
            // stored before `next` moves on, and it is the one the child was started with.
            running[child] = next++;
        }
        // Happens when a fork failed with no other child running; there is nothing left to wait
        // for.
        if (running.empty()) break;
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (ended < 0) {
            // A signal to the parent may interrupt the wait, which is then simply repeated. Other
            // errors end the loop.
            if (errno == EINTR) continue;
            break;
        }
        auto it = running.find(ended);
        // The wait accepts any child of this process, so one that is not in the map is passed over
        // without being counted.
        if (it == running.end()) continue;
        const size_t index = it->second;
        running.erase(it);
        ++done;
        // Only a child that was killed is handled here. One that exited by itself, with whatever
        // code, has put its code into the result file, and if that file is absent ReadResult
        // reports it below.
        if (!WIFEXITED(status)) {
            std::fprintf(stderr, "quillstead: simulate: run %s ended by signal %d\n", runs[index].label.c_str(),
                         WIFSIGNALED(status) ? WTERMSIG(status) : 0);
            exitCode = 1;
        }
        std::fprintf(progress.stream, "simulate: %zu of %zu runs done (%s)\n", done, runs.size(),
                     runs[index].label.c_str());
        std::fflush(progress.stream);
    }
    // Going by index puts the results in the runs' order. After a killed child or a failed fork
    // nothing is read, and `results` stays empty.
    for (size_t i = 0; i < next && exitCode == 0; ++i) {
        RunResult result;
        if (!ReadResult(resultPath(i), result, why)) {
            std::fprintf(stderr, "quillstead: simulate: run %s left no result: the result file %s\n",
                         runs[i].label.c_str(), why.c_str());
            exitCode = 1;
            break;
        }
        results.push_back(std::move(result));
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return exitCode;
}

// A word for a POSIX shell: in single quotes, each single quote written as '\''.
std::string ShellWord(const std::string& word) {
    // A word made of these characters has no special meaning to the shell and stays readable
    // without quotes. The empty word needs them, or it would vanish from the command line.
    if (!word.empty() &&
        word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./=,:") ==
            std::string::npos)
        return word;
    std::string out = "'";
    // A single quote cannot appear inside single quotes, so the word is closed, the quote escaped
    // and the word opened again: it's becomes 'it'\''s'.
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Padded to four digits, so that names sort in run order up to 9999: index 12 gives run-0012.json.
// The same name goes into plan.json and into the job's --result.
std::string PlanResultName(size_t i) {
    return fmt::format("run-{:04}.json", i);
}

// The shortest digits that read back as the same double, so a job plays exactly the planned time;
// 0.1 is written as 0.1.
std::string HoursText(double hours) {
    return fmt::format("{}", hours);
}

// The job list: plan.json (what the report needs to be drawn) and jobs.txt, one command line per
// run, each writing its own result file into DIR/results.
int WritePlan(const SimulateOptions& options, const std::vector<RunSpec>& runs, std::FILE* out) {
    // Made absolute, as the job lines may be run from another working directory.
    const fs::path dir = fs::absolute(options.planDir);
    std::error_code error;
    fs::create_directories(dir / "results", error);
    if (error || !fs::is_directory(dir / "results", error)) {
        std::fprintf(stderr, "quillstead: simulate: --plan: the folder %s cannot be used: %s\n", dir.string().c_str(),
                     error ? error.message().c_str() : "not a folder");
        return 1;
    }
    // The jobs call the very program that wrote the plan. If its path cannot be read, the bare
    // name is left for the shell to find.
    std::string executable = fs::read_symlink("/proc/self/exe", error).string();
    if (error || executable.empty()) executable = "quillstead";
    nlohmann::ordered_json plan;
    plan["format"] = "quillstead-simulate-plan-1";
    plan["hours"] = options.hours;
    plan["seeds"] = options.seeds;
    // Built the same way as in RunSimulation, "shipped" first, so that a merged report lists the
    // same contents as a direct one.
    std::vector<std::string> contents = {"shipped"};
    for (const std::string& folder : options.contents) contents.push_back(ContentName(folder));
    plan["contents"] = contents;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    std::string jobs;
    for (size_t i = 0; i < runs.size(); ++i) {
        const RunSpec& run = runs[i];
        // Merge reads the "result" name from these entries and nothing else; strategy, seed and
        // content come back through the result file itself.
        list.push_back({{"result", PlanResultName(i)},
                        {"strategy", StrategyName(run.strategy)},
                        {"seed", run.seed},
                        {"content", run.content},
                        {"label", run.label}});
        // A line describes exactly one run, with one seed and one strategy, because
        // ParseSimulateOptions refuses --result for anything else.
        std::string line = ShellWord(executable) + " simulate --hours " + HoursText(options.hours) + " --seed " +
                           std::to_string(run.seed) + " --strategy " + StrategyName(run.strategy);
        // Added for the visitor alone, since the parser refuses --visit-hours with other
        // strategies.
        if (run.strategy == Strategy::Visitor) line += " --visit-hours " + HoursText(options.visitHours);
        if (!run.contentDir.empty()) line += " --run-content " + ShellWord(fs::absolute(run.contentDir).string());
        line += " --result " + ShellWord((dir / "results" / PlanResultName(i)).string());
        jobs += line + "\n";
    }
    plan["runs"] = list;
    std::string why;
    // jobs.txt is written only after plan.json succeeded, so a fresh folder does not end up with
    // jobs that cannot be merged.
    if (!WriteWhole(dir / "plan.json", plan.dump(1) + "\n", why) || !WriteWhole(dir / "jobs.txt", jobs, why)) {
        std::fprintf(stderr, "quillstead: simulate: --plan: %s: %s\n", dir.string().c_str(), why.c_str());
        return 1;
    }
    std::fprintf(out, "plan: %zu runs in %s (run them with: parallel < %s), then: quillstead simulate --merge %s\n",
                 runs.size(), (dir / "jobs.txt").string().c_str(), ShellWord((dir / "jobs.txt").string()).c_str(),
                 ShellWord(dir.string()).c_str());
    return 0;
}

int WriteReportFiles(const Report& report, const std::string& folder, std::FILE* out) {
    if (!WriteReport(report, folder)) return 1;
    std::fprintf(out, "report: %s, %s\n", (fs::path(folder) / "report.json").string().c_str(),
                 (fs::path(folder) / "report.html").string().c_str());
    return 0;
}

// Draws the report from a job list's result files; nothing is written unless every run's result
// is there and complete.
int Merge(const SimulateOptions& options, Report& report, std::FILE* out) {
    const fs::path dir = options.mergeDir;
    std::string text;
    if (!ReadWhole(dir / "plan.json", text)) {
        std::fprintf(stderr, "quillstead: simulate: --merge: %s holds no plan.json (made by simulate --plan)\n",
                     dir.string().c_str());
        return 1;
    }
    std::vector<std::string> files;
    try {
        const nlohmann::json plan = nlohmann::json::parse(text);
        // Throwing here sends a wrong format down the same path as broken JSON or a missing key,
        // with one message for all of them.
        if (plan.value("format", std::string()) != "quillstead-simulate-plan-1") throw std::runtime_error("format");
        report.hours = plan.at("hours").get<double>();
        report.seeds = plan.at("seeds").get<std::vector<uint64_t>>();
        report.contents = plan.at("contents").get<std::vector<std::string>>();
        for (const nlohmann::json& run : plan.at("runs")) files.push_back(run.at("result").get<std::string>());
    } catch (const std::exception&) {
        std::fprintf(stderr, "quillstead: simulate: --merge: %s is not a plan made by simulate --plan\n",
                     (dir / "plan.json").string().c_str());
        return 1;
    }
    // The sample step is not stored in the plan. It follows from the hours alone, by the function
    // the runs used as well.
    report.sampleSeconds = SampleSeconds(report.hours);
    int exitCode = 0;
    size_t missing = 0;
    for (const std::string& name : files) {
        RunResult result;
        std::string why;
        // Only the last part of the name is used, so a result is looked for directly in
        // DIR/results whatever path the plan gives.
        const fs::path path = dir / "results" / fs::path(name).filename();
        if (!ReadResult(path, result, why)) {
            // The first five problems are named and the rest only counted, which keeps the output
            // short while most jobs are still to be run.
            if (++missing <= 5)
                std::fprintf(stderr, "quillstead: simulate: --merge: %s %s\n", path.string().c_str(), why.c_str());
            continue;
        }
        // A run that failed but left a complete result does not stop the report. Its code becomes
        // the command's exit code, the last such run deciding.
        if (result.exitCode != 0) exitCode = result.exitCode;
        std::fprintf(out, "%s\n", result.summary.c_str());
        report.runs.push_back(std::move(result.record));
    }
    if (missing) {
        std::fprintf(stderr, "quillstead: simulate: --merge: %zu of %zu runs have no result yet; no report written\n",
                     missing, files.size());
        return 1;
    }
    // Without --report the report goes next to plan.json.
    const std::string folder = options.reportDir.empty() ? dir.string() : options.reportDir;
    if (!report.runs.empty() && WriteReportFiles(report, folder, out) != 0) return 1;
    return exitCode;
}

// Whole numbers from 0: "3", "1-5", "1,2,7", "1-3,9".
bool ParseSeeds(const std::string& text, std::vector<uint64_t>& seeds) {
    seeds.clear();
    size_t start = 0;
    // The "or equal" lets a trailing comma produce one more, empty part, so "1," is refused and
    // not read as "1".
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t dash = part.find('-');
        auto number = [](const std::string& word, uint64_t& value) {
            // Digits only, so signs and spaces are refused. Eighteen digits fit into 64 bits,
            // which means stoull cannot go out of range.
            if (word.empty() || word.size() > 18 || word.find_first_not_of("0123456789") != std::string::npos)
                return false;
            value = std::stoull(word);
            return true;
        };
        uint64_t from = 0, to = 0;
        if (dash == std::string::npos) {
            if (!number(part, from)) return false;
            to = from;
        } else if (!number(part.substr(0, dash), from) || !number(part.substr(dash + 1), to) || to < from) {
            return false;
        }
        // "1-1000" has a difference of 999 and passes; "1-1001" does not. The width of the range
        // is tested before it is added to the size. Repeated seeds count towards the limit here,
        // though they are dropped below.
        if (to - from >= kMaxSeeds || seeds.size() + (to - from + 1) > kMaxSeeds) return false;
        for (uint64_t seed = from; seed <= to; ++seed)
            if (std::find(seeds.begin(), seeds.end(), seed) == seeds.end()) seeds.push_back(seed);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !seeds.empty();
}

}  // namespace

// Lays out the runs content by content, then seed by seed, then strategy by strategy: 2 contents,
// 3 seeds and 2 strategies give 12 runs. The numbering of the result files and the order in the
// report both follow from this.
std::vector<RunSpec> PlannedRuns(const SimulateOptions& options) {
    // The first content is the one from --run-content or, with an empty folder, the shipped one.
    // An empty folder tells ContentFolder to change nothing.
    std::vector<std::pair<std::string, std::string>> contents = {{options.runContent, "shipped"}};
    if (!options.runContent.empty()) contents.front().second = ContentName(options.runContent);
    for (const std::string& folder : options.contents) contents.emplace_back(folder, ContentName(folder));
    // Seed and content enter the label only where they differ between runs, so a single run is
    // labelled by its strategy alone.
    const bool severalSeeds = options.seeds.size() > 1, severalContents = contents.size() > 1;
    std::vector<RunSpec> runs;
    for (const auto& [folder, name] : contents)
        for (uint64_t seed : options.seeds)
            for (Strategy strategy : options.strategies) {
                RunSpec run{folder, name, seed, strategy, StrategyName(strategy)};
                if (severalSeeds) run.label += fmt::format(" seed {}", seed);
                if (severalContents) run.label += " on " + name;
                runs.push_back(std::move(run));
            }
    return runs;
}

// Leaves out --run-content and --result, which WritePlan puts into the job lines.
std::string SimulateUsage() {
    return "usage: quillstead simulate --hours H [--seed N | --seeds A-B[,C...]] [--strategy NAME[,NAME...]]\n"
           "                           [--content DIR[,DIR...]] [--jobs N] [--report DIR] [--data-dir DIR]\n"
           "                           [--visit-hours H]  (the visitor's hours between two openings, default 4)\n"
           "       quillstead simulate --hours H ... --plan DIR    (a job list, one command line per run)\n"
           "       quillstead simulate --merge DIR [--report DIR]  (the report from the job list's results)\n"
           "       strategies: " +
           StrategyNames() + "\n";
}

// Aims at about 720 samples per run, with the step rounded up to a multiple of 10 s. One hour
// gives 5 and so 10 s; 5 hours give 25 and so 30 s; 24 hours give exactly 120 s.
double SampleSeconds(double hours) {
    const double rough = hours * 3600.0 / 720.0;
    return std::max(10.0, std::ceil(rough / 10.0) * 10.0);
}

bool IsSimulateCommand(int argc, char** argv) {
    return argc >= 2 && std::string(argv[1]) == "simulate";
}

namespace {

// The words of a comma-separated list, empty ones kept (so "a," names an empty second word).
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        words.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return words;
}

// A content folder is an assets folder: it holds the main scene.
std::string ContentProblem(const std::string& folder) {
    // An empty answer means the folder will do. Otherwise the text is worded to follow the
    // folder's name in the message.
    std::error_code error;
    if (!fs::is_directory(folder, error)) return "is not a folder";
    if (!fs::is_regular_file(fs::path(folder) / "scenes" / "main.json", error))
        return "holds no scenes/main.json (a content folder is a copy of the assets folder)";
    return {};
}

}  // namespace

// True means go on and run. False means stop with `exitCode`: 0 after --help, 2 after a refusal.
// Options that are not given leave the defaults in `options`, which is why many checks ask count()
// and not the value.
bool ParseSimulateOptions(int argc, char** argv, SimulateOptions& options, int& exitCode) {
    CLI::App parser("Quillstead simulation", "quillstead simulate");
    // Turns off the library's built-in help, so that --help is an ordinary flag and prints
    // SimulateUsage().
    parser.set_help_flag();
    bool help = false;
    double hours = 0;
    // Signed, so that --seed=-1 is read as a number and refused below with a message of our own.
    int64_t seed = 0;
    int64_t jobs = 0;
    std::string strategies, seeds, contents;
    parser.add_flag("--help,-h", help);
    auto* hoursOption = parser.add_option("--hours", hours);
    auto* seedOption = parser.add_option("--seed", seed);
    auto* seedsOption = parser.add_option("--seeds", seeds);
    auto* strategyOption = parser.add_option("--strategy", strategies);
    auto* contentOption = parser.add_option("--content", contents);
    auto* jobsOption = parser.add_option("--jobs", jobs);
    double visitHours = 0;
    auto* visitOption = parser.add_option("--visit-hours", visitHours);
    parser.add_option("--report", options.reportDir);
    parser.add_option("--data-dir", options.dataDir);
    auto* planOption = parser.add_option("--plan", options.planDir);
    auto* mergeOption = parser.add_option("--merge", options.mergeDir);
    auto* runContentOption = parser.add_option("--run-content", options.runContent);
    auto* resultOption = parser.add_option("--result", options.resultFile);
    // argv[1] is "simulate".
    std::vector<std::string> words;
    // This form of parse() expects the words in reverse, last one first, so they are collected
    // from the end. Index 2 skips the program's name and the command.
    for (int i = argc - 1; i >= 2; --i) words.emplace_back(argv[i]);
    try {
        parser.parse(words);
    } catch (const CLI::ParseError& e) {
        const std::string what = e.what();
        exitCode = Fail(what.empty() ? "bad arguments" : what);
        return false;
    }
    if (help) {
        std::fputs(SimulateUsage().c_str(), stdout);
        exitCode = 0;
        return false;
    }
    auto refuse = [&](const std::string& message) {
        exitCode = Fail(message);
        return false;
    };
    // Handled before the --hours check, because a merge takes its hours, seeds and contents from
    // plan.json. Options that would shape a run are refused, while --report may still choose the
    // folder.
    if (mergeOption->count()) {
        if (options.mergeDir.empty()) return refuse("--merge: expected the folder of a job list");
        for (const CLI::Option* other : {hoursOption, seedOption, seedsOption, strategyOption, contentOption,
                                         jobsOption, planOption, runContentOption, resultOption, visitOption})
            if (other->count())
                return refuse("--merge: draws the report of a job list as planned, so it takes no " +
                              other->get_name());
        if (!options.dataDir.empty())
            return refuse("--merge: draws the report of a job list, so it takes no --data-dir");
        return true;
    }
    if (!hoursOption->count()) return refuse("--hours H is required");
    // Written as !(hours > 0) so that NaN is refused too; a plain hours <= 0 would be false for it
    // and let it through.
    if (!(hours > 0) || hours > kMaxHours)
        return refuse(fmt::format("--hours: expected a number of hours above 0 and up to {}, got {}", kMaxHours,
                                  hoursOption->as<std::string>()));
    options.hours = hours;
    if (seedOption->count() && seedsOption->count()) return refuse("--seed and --seeds: give one of them");
    if (seedOption->count()) {
        if (seed < 0) return refuse("--seed: expected a whole number from 0, got " + seedOption->as<std::string>());
        options.seeds = {static_cast<uint64_t>(seed)};
    }
    if (seedsOption->count() && !ParseSeeds(seeds, options.seeds))
        return refuse(fmt::format("--seeds: expected whole numbers from 0 as A-B or A,B,C (at most {} seeds), got {}",
                                  kMaxSeeds, seeds));
    if (strategyOption->count()) {
        // Names on the command line replace the default list and do not add to it.
        options.strategies.clear();
        for (const std::string& name : SplitList(strategies)) {
            const std::optional<Strategy> strategy = StrategyFromName(name);
            if (!strategy)
                return refuse("--strategy: no strategy named \"" + name + "\" (there are: " + StrategyNames() + ")");
            options.strategies.push_back(*strategy);
        }
    }
    if (visitOption->count()) {
        if (!(visitHours > 0) || visitHours > kMaxHours)
            return refuse(fmt::format("--visit-hours: expected a number of hours above 0 and up to {}, got {}",
                                      kMaxHours, visitOption->as<std::string>()));
        // Needs the final list of strategies, so this check has to stay after the one for
        // --strategy.
        if (std::find(options.strategies.begin(), options.strategies.end(), Strategy::Visitor) ==
            options.strategies.end())
            return refuse("--visit-hours: only the visitor strategy opens and closes the game (--strategy visitor)");
        options.visitHours = visitHours;
    }
    if (contentOption->count()) {
        // The report knows contents by name alone, so names have to be unique: a/edited and
        // b/edited together are refused, and so is a folder called "shipped".
        std::vector<std::string> names = {"shipped"};
        for (const std::string& folder : SplitList(contents)) {
            if (folder.empty())
                return refuse("--content: expected a folder, got an empty name in \"" + contents + "\"");
            if (const std::string problem = ContentProblem(folder); !problem.empty())
                return refuse("--content: " + folder + " " + problem);
            const std::string name = ContentName(folder);
            if (std::find(names.begin(), names.end(), name) != names.end())
                return refuse("--content: two content folders are named \"" + name +
                              "\" (the report tells them apart by their folders' names)");
            names.push_back(name);
            options.contents.push_back(folder);
        }
    }
    // An empty value would look to RunOne like no --data-dir at all, and the game would be played
    // in a temporary folder and lost.
    if (parser.get_option("--data-dir")->count() && options.dataDir.empty())
        return refuse("--data-dir: expected a folder, got an empty name");
    if (runContentOption->count()) {
        if (const std::string problem = ContentProblem(options.runContent); !problem.empty())
            return refuse("--run-content: " + options.runContent + " " + problem);
    }
    if (jobsOption->count()) {
        if (jobs < 1 || jobs > kMaxJobs)
            return refuse(fmt::format("--jobs: expected a number of processes from 1 to {}, got {}", kMaxJobs,
                                      jobsOption->as<std::string>()));
        options.jobs = static_cast<unsigned>(jobs);
    }
    // Counted once strategies, seeds and contents are settled; the checks below depend on the
    // number of runs.
    const size_t runs = PlannedRuns(options).size();
    if (!options.dataDir.empty() && runs > 1)
        return refuse("--data-dir: one data folder plays one game, so it takes a single strategy, seed and content");
    if (resultOption->count()) {
        if (options.resultFile.empty()) return refuse("--result: expected a file");
        if (runs != 1) return refuse("--result: a result file holds one run: a single strategy and seed");
        if (!options.contents.empty()) return refuse("--result: one run plays one content: use --run-content DIR");
        if (planOption->count() || !options.reportDir.empty())
            return refuse("--result: one run writes no plan or report");
    } else if (runContentOption->count()) {
        return refuse("--run-content: only for one run of a job list, with --result FILE; use --content DIR");
    }
    if (planOption->count()) {
        if (options.planDir.empty()) return refuse("--plan: expected a folder");
        if (!options.dataDir.empty())
            return refuse(
                "--plan: each run of a job list plays in a fresh folder of its own, so it takes no --data-dir");
    }
    // An empty folder name stands for "no report" further on, so giving one by hand is refused and
    // not silently ignored.
    if (options.reportDir.empty() && parser.get_option("--report")->count())
        return refuse("--report: expected a folder");
    return true;
}

// Merging and planning return early without playing. Otherwise the report's frame is filled in,
// the runs are played, and their records are moved into `report` in planned order.
int RunSimulation(const SimulateOptions& options, Report& report, std::FILE* out, ProgressOutput progress) {
    if (!options.mergeDir.empty()) return Merge(options, report, out);
    const std::vector<RunSpec> runs = PlannedRuns(options);
    if (!options.planDir.empty()) return WritePlan(options, runs, out);
    report.seeds = options.seeds;
    report.contents = {"shipped"};
    for (const std::string& folder : options.contents) report.contents.push_back(ContentName(folder));
    report.hours = options.hours;
    report.sampleSeconds = SampleSeconds(options.hours);

    // Zero jobs means the option was not given. hardware_concurrency() may itself return 0 when
    // the number is unknown, hence the lower limit of 1.
    unsigned jobs = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    if (!options.dataDir.empty() || !options.resultFile.empty()) jobs = 1;
    // No more processes than runs. A single run thus stays in this process and shows its live
    // progress.
    jobs = static_cast<unsigned>(std::min<size_t>(jobs, runs.size()));
    int exitCode = 0;
    std::vector<RunResult> results;
    if (jobs > 1) {
        exitCode = PlayInProcesses(options, runs, jobs, results, progress, report.sampleSeconds);
    } else {
        for (const RunSpec& run : runs) {
            RunResult result;
            result.exitCode = RunOne(options, run, result.record, result.summary, progress, report.sampleSeconds);
            const int code = result.exitCode;
            results.push_back(std::move(result));
            // Stops at the first run that fails, after its result was kept, so its summary and
            // samples can still be shown.
            if (code != 0) break;
        }
    }
    for (RunResult& result : results) {
        if (!result.summary.empty()) std::fprintf(out, "%s\n", result.summary.c_str());
        // The first failure sets the exit code, and one from PlayInProcesses itself takes
        // precedence over those of the runs.
        if (result.exitCode != 0 && exitCode == 0) exitCode = result.exitCode;
        report.runs.push_back(std::move(result.record));
    }
    std::fflush(out);
    if (!options.resultFile.empty()) {
        if (results.empty()) return exitCode ? exitCode : 1;
        RunResult& result = results.front();
        // The loop above moved the record into the report, so it is copied back before the result
        // is written.
        result.record = report.runs.front();
        std::string why;
        if (!WriteWhole(options.resultFile, RunResultJson(result), why)) {
            std::fprintf(stderr, "quillstead: simulate: --result: %s %s\n", options.resultFile.c_str(), why.c_str());
            return 1;
        }
        return exitCode;
    }
    // Without a sample in the first run no report is drawn. A failed run that did record samples
    // still gets one, and the exit code tells of the failure.
    if (!options.reportDir.empty() && !report.runs.empty() && !report.runs.front().time.empty())
        if (WriteReportFiles(report, options.reportDir, out) != 0) return 1;
    return exitCode;
}

// Progress goes to stderr and summaries to stdout, so the output can be redirected without the
// bar. Whether stderr is a terminal decides between the redrawn line and separate lines.
int RunSimulateCommand(int argc, char** argv) {
    SimulateOptions options;
    int exitCode = 0;
    if (!ParseSimulateOptions(argc, argv, options, exitCode)) return exitCode;
    Report report;
    return RunSimulation(options, report, stdout, ProgressOutput{stderr, ::isatty(::fileno(stderr)) != 0});
}

}  // namespace App::Sim
