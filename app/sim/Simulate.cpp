#include "app/sim/Simulate.hpp"

#include "app/GameApp.hpp"
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/ResourceStorage.hpp"
#include "game/buildings/WorldTower.hpp"
#include "game/core/GameManager.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/OneLine.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace App::Sim {

namespace fs = std::filesystem;

namespace {

constexpr double kFrameTime = 1.0 / 30.0;
constexpr double kMaxHours = 10000;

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
    std::string pattern = (fs::path(root) / "quillstead-simulate-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        why = std::string(std::strerror(errno)) + " in " + root;
        return {};
    }
    return pattern;
}

// Whether the folder holds a game already: any save file or stored values.
bool HoldsAGame(const std::string& folder) {
    std::error_code error;
    for (const char* name :
         {"SettingData.dat", "BuildingsData.dat", "WorldData.dat", "PeoplesData.dat", "prefs.sqlite"})
        if (fs::exists(fs::path(folder) / name, error)) return true;
    return false;
}

// Reads the state of the game into the record's next sample.
void Sample(RunRecord& record, Platform::Engine& engine, const AutoPlayer& player, double seconds) {
    BuildingsManager* buildings = engine.FindObjectOfType<BuildingsManager>();
    if (buildings && record.buildings.empty()) {
        for (BuildingHandler& handler : buildings->Buildings())
            record.buildings.push_back(handler.Building() ? handler.Building()->Name() : std::string("?"));
        record.buildingLevels.assign(record.buildings.size(), {});
    }
    record.time.push_back(seconds);
    const WorldTower* tower = buildings ? buildings->WorldTower() : nullptr;
    record.towerLevel.push_back(tower ? tower->BuildingLevel() : 0);
    for (size_t i = 0; i < record.buildingLevels.size(); ++i) {
        const BaseBuilding* building =
            buildings && i < buildings->Buildings().size() ? buildings->Buildings()[i].Building() : nullptr;
        record.buildingLevels[i].push_back(building ? building->BuildingLevel() : 0);
    }
    std::map<ResourceType, int> stored;
    if (buildings)
        for (const ResourceStorage* storage : buildings->ActiveStorages())
            stored[storage->StorageType()] += storage->CountFacticalResources();
    for (const std::string& name : StoredResourceNames()) {
        record.stored[name].push_back(stored[ParseResourceType(name).value_or(ResourceType::None)]);
    }
    const PeoplesManager* peoples = engine.FindObjectOfType<PeoplesManager>();
    record.workers.push_back(peoples ? static_cast<int>(peoples->GetActivePeoples().size()) : 0);
    record.foodSpentOnUpgrades.push_back(player.FoodSpentOnUpgrades());
}

class ProgressBar {
public:
    ProgressBar(ProgressOutput output, std::string strategy, double total)
        : _out(output), _strategy(std::move(strategy)), _total(total), _start(Clock::now()) {}

    void Show(double seconds, int levels, bool last = false) {
        const double wall = Elapsed();
        if (_out.terminal) {
            if (!last && wall < _nextDraw) return;
            _nextDraw = wall + 0.2;
            const double share = _total > 0 ? std::min(1.0, seconds / _total) : 1.0;
            const int filled = static_cast<int>(share * 30);
            std::fprintf(_out.stream, "\r%-14s [%s%s] %s / %s  %d levels  %s ", _strategy.c_str(),
                         std::string(size_t(filled), '#').c_str(), std::string(size_t(30 - filled), '.').c_str(),
                         Clocked(seconds).c_str(), Clocked(_total).c_str(), levels, Speed(seconds, wall).c_str());
            if (last) std::fputc('\n', _out.stream);
        } else {
            // A line at every tenth of the run, and at the end.
            const int tenth = _total > 0 ? static_cast<int>(seconds / _total * 10 + 1e-9) : 10;
            if (tenth <= _lastTenth && (!last || _lastTenth >= 10)) return;
            _lastTenth = tenth;
            std::fprintf(_out.stream, "simulate %s: %s of %s, %d levels, %s\n", _strategy.c_str(),
                         Clocked(seconds).c_str(), Clocked(_total).c_str(), levels, Speed(seconds, wall).c_str());
        }
        std::fflush(_out.stream);
    }

    double Elapsed() const { return std::chrono::duration<double>(Clock::now() - _start).count(); }

    static std::string Clocked(double seconds) {
        const long long whole = std::llround(seconds);
        return fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
    }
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

// One strategy's run. Returns the run's exit code.
int RunOne(const SimulateOptions& options, Strategy strategy, RunRecord& record, std::FILE* out,
           ProgressOutput progress, double sampleSeconds) {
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
    record.resumed = HoldsAGame(folder);

    Morlun::GameData::Loader::DataLoader::ResetForTests();
    Options game;
    game.headless = true;
    game.seed = options.seed;
    game.seedGiven = true;
    game.dataDir = folder;
    game.awayProgress = false;
    const double total = options.hours * 3600.0;
    game.seconds = total;
    int exitCode = 0;
    bool playable = false;
    {
        App::GameApp app(game);
        // The game's own log is not the simulation's output.
        Platform::Log::Sink previous = Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
        AutoPlayer player(strategy, options.seed);
        ProgressBar bar(progress, record.strategy, total);
        if (app.Start()) {
            double nextSample = 0;
            while (app.Running()) {
                app.Frame(kFrameTime);
                Platform::Engine& engine = app.GetEngine();
                const double now = engine.Time();
                player.Update(engine, now);
                if (player.Ready() && now + 1e-9 >= nextSample) {
                    Sample(record, engine, player, nextSample);
                    nextSample += sampleSeconds;
                }
                bar.Show(now, player.LevelsBuilt());
            }
            if (player.Ready() && (record.time.empty() || record.time.back() + 1e-9 < total))
                Sample(record, app.GetEngine(), player, total);
            record.events = player.Events();
            record.tutorialGoals = player.GoalsDone();
            playable = player.Ready();
            const double played = app.GameSeconds();
            bar.Show(played, player.LevelsBuilt(), true);
            const double wall = bar.Elapsed();
            player.Detach();
            app.Finish();
            std::fprintf(
                out, "%s\n",
                fmt::format("simulate {}: {} of game time in {:.2f} s ({}), tower level {}, {} levels built, "
                            "{} upgrades bought, {} of {} tutorial goals",
                            record.strategy, ProgressBar::Clocked(played), wall, ProgressBar::Speed(played, wall),
                            record.towerLevel.empty() ? 0 : record.towerLevel.back(), player.LevelsBuilt(),
                            player.UpgradesBought(), player.GoalsDone(), TutorialGoals().size())
                    .c_str());
            std::fflush(out);
        } else {
            player.Detach();
            app.Finish();
        }
        exitCode = app.ExitCode();
        if (exitCode == 0 && !playable) {
            std::fprintf(stderr, "quillstead: simulate: the game never became playable\n");
            exitCode = 1;
        }
        Platform::Log::SetSink(previous);
    }
    Morlun::GameData::Loader::DataLoader::ResetForTests();
    if (temporary) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    return exitCode;
}

}  // namespace

std::string SimulateUsage() {
    return "usage: quillstead simulate --hours H [--seed N] [--strategy NAME[,NAME...]] [--report DIR] "
           "[--data-dir DIR]\n"
           "       strategies: " +
           StrategyNames() + "\n";
}

double SampleSeconds(double hours) {
    const double rough = hours * 3600.0 / 720.0;
    return std::max(10.0, std::ceil(rough / 10.0) * 10.0);
}

bool IsSimulateCommand(int argc, char** argv) {
    return argc >= 2 && std::string(argv[1]) == "simulate";
}

bool ParseSimulateOptions(int argc, char** argv, SimulateOptions& options, int& exitCode) {
    CLI::App parser("Quillstead simulation", "quillstead simulate");
    parser.set_help_flag();
    bool help = false;
    double hours = 0;
    int64_t seed = 0;
    std::string strategies;
    parser.add_flag("--help,-h", help);
    auto* hoursOption = parser.add_option("--hours", hours);
    auto* seedOption = parser.add_option("--seed", seed);
    auto* strategyOption = parser.add_option("--strategy", strategies);
    parser.add_option("--report", options.reportDir);
    parser.add_option("--data-dir", options.dataDir);
    // argv[1] is "simulate".
    std::vector<std::string> words;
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
    if (!hoursOption->count()) {
        exitCode = Fail("--hours H is required");
        return false;
    }
    if (!(hours > 0) || hours > kMaxHours) {
        exitCode = Fail(fmt::format("--hours: expected a number of hours above 0 and up to {}, got {}", kMaxHours,
                                    hoursOption->as<std::string>()));
        return false;
    }
    options.hours = hours;
    if (seedOption->count()) {
        if (seed < 0) {
            exitCode = Fail("--seed: expected a whole number from 0, got " + seedOption->as<std::string>());
            return false;
        }
        options.seed = static_cast<uint64_t>(seed);
    }
    if (strategyOption->count()) {
        options.strategies.clear();
        size_t start = 0;
        while (true) {
            const size_t comma = strategies.find(',', start);
            const std::string name =
                strategies.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const std::optional<Strategy> strategy = StrategyFromName(name);
            if (!strategy) {
                exitCode = Fail("--strategy: no strategy named \"" + name + "\" (there are: " + StrategyNames() + ")");
                return false;
            }
            options.strategies.push_back(*strategy);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    if (parser.get_option("--data-dir")->count() && options.dataDir.empty()) {
        exitCode = Fail("--data-dir: expected a folder, got an empty name");
        return false;
    }
    if (!options.dataDir.empty() && options.strategies.size() > 1) {
        exitCode = Fail("--data-dir: one data folder plays one game, so it takes a single strategy");
        return false;
    }
    if (options.reportDir.empty() && parser.get_option("--report")->count()) {
        exitCode = Fail("--report: expected a folder");
        return false;
    }
    return true;
}

int RunSimulation(const SimulateOptions& options, Report& report, std::FILE* out, ProgressOutput progress) {
    report.seed = options.seed;
    report.hours = options.hours;
    report.sampleSeconds = SampleSeconds(options.hours);
    int exitCode = 0;
    for (Strategy strategy : options.strategies) {
        RunRecord record;
        const int code = RunOne(options, strategy, record, out, progress, report.sampleSeconds);
        report.runs.push_back(std::move(record));
        if (code != 0) {
            exitCode = code;
            break;
        }
    }
    if (!options.reportDir.empty() && !report.runs.empty() && !report.runs.front().time.empty()) {
        if (!WriteReport(report, options.reportDir)) return 1;
        std::fprintf(out, "report: %s, %s\n", (fs::path(options.reportDir) / "report.json").string().c_str(),
                     (fs::path(options.reportDir) / "report.html").string().c_str());
    }
    return exitCode;
}

int RunSimulateCommand(int argc, char** argv) {
    SimulateOptions options;
    int exitCode = 0;
    if (!ParseSimulateOptions(argc, argv, options, exitCode)) return exitCode;
    Report report;
    return RunSimulation(options, report, stdout, ProgressOutput{stderr, ::isatty(::fileno(stderr)) != 0});
}

}  // namespace App::Sim
