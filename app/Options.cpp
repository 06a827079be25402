/*
 * Turns the command line into an Options record and holds the texts the program prints about
 * itself. A first word "save" skips the option parser and hands its words on untouched. Otherwise
 * CLI11 reads the arguments, then --help and --version are answered, and only then are the values
 * checked one by one. The first failed check ends the parse: Fail prints the message with the
 * usage and gives the exit code, which the caller finds in exitCode beside ParseOutcome::Exit.
 */
#include "app/Options.hpp"

#include "platform/core/OneLine.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace App {

// The text already holds the program's name, so --version prints it as it stands, with nothing
// before it.
const char* Version() {
    return "quillstead 0.1.0";
}

namespace {

// The one copy of the synopsis: Help starts with it, Fail ends with it and UsageText hands it out,
// so a new option added here shows in all three.
std::string Usage() {
    return "usage: quillstead [--headless] [--seconds S] [--seed N] [--data-dir DIR] [--scene FILE]\n"
           "                  [--build NAME[,NAME...]] [--verbose]\n"
           "                  [--screenshot FILE.png --seconds S]\n"
           "       quillstead simulate --hours H [--seed N] [--strategy NAME[,NAME...]] [--report DIR]\n"
           "                  [--data-dir DIR]\n"
           "       quillstead save dump FILE\n"
           "       quillstead save write CLASS OUT   (CLASS: SettingData, AllBuildingsData, WorldData, "
           "AllPeoplesData)\n"
           "       quillstead save export FILE [--data-dir DIR]\n"
           "       quillstead save import FILE [--data-dir DIR]\n"
           "       quillstead --help | --version\n";
}

std::string Help() {
    return Usage() +
           "\n"
           "  --headless          no window and no sound device; prints what happened\n"
           "  --seconds S         run S seconds of game time, then exit (paced to real time in a\n"
           "                      window, as fast as possible headless or with --screenshot)\n"
           "  --seed N            seed of the random generator (repeatable runs)\n"
           "  --data-dir DIR      where save files and stored values live\n"
           "                      (default: $XDG_DATA_HOME/quillstead or ~/.local/share/quillstead)\n"
           "  --scene FILE        the scene file to play (default: assets/scenes/main.json)\n"
           "  --build NAMES       order these buildings (scene object names, e.g. Tower,WoodStorage),\n"
           "                      each once the previous order has completed; repeat a name for its\n"
           "                      next level\n"
           "  --screenshot FILE   write the frame after --seconds to a PNG file and exit\n"
           "  --verbose           print every log line (by default warnings and errors; every line\n"
           "                      goes to quillstead.log in the data folder)\n"
           "  --version           print the version\n";
}

// An argument may hold line breaks and other control characters: shown escaped, the message
// naming it stays one line.
int Fail(const std::string& message) {
    // Only the message goes through OneLine; the usage is meant to keep its line breaks.
    std::fprintf(stderr, "quillstead: %s\n%s", Platform::OneLine(message).c_str(), Usage().c_str());
    // Returned rather than stored, so that a caller prints the message and sets its exit code in
    // one statement.
    return 2;
}

}  // namespace

std::string UsageText() {
    return Usage();
}

// exitCode is written only on the paths that return Exit; with Run it keeps whatever the caller
// put there. On Exit the options may be partly filled, since the parser writes several fields
// before the checks below run.
ParseOutcome ParseOptions(int argc, char** argv, Options& options, int& exitCode) {
    // The save tools take positional words; they are handled before the option parser, which
    // would otherwise reject them.
    if (argc >= 2 && std::string(argv[1]) == "save") {
        // The words are copied as typed, flags included: "save export FILE --data-dir DIR" gives
        // four words here and leaves options.dataDir alone.
        for (int i = 2; i < argc; ++i) options.saveCommand.emplace_back(argv[i]);
        if (options.saveCommand.empty()) {
            exitCode = Fail("save: expected 'dump FILE', 'write CLASS OUT', 'export FILE' or 'import FILE'");
            return ParseOutcome::Exit;
        }
        return ParseOutcome::Run;
    }

    CLI::App parser("Quillstead", "quillstead");
    parser.set_help_flag();  // --help is ours, to print the usage in our words
    bool help = false, version = false;
    // Seconds, seed and the building list are parsed into locals and reach the options only after
    // their checks; the other values are written straight into the options by the parser.
    double seconds = 0;
    // Signed, although the stored seed is not, so that "-1" arrives as a negative number that can
    // be refused. The largest seed is therefore that of int64_t.
    int64_t seed = 0;
    parser.add_flag("--help,-h", help);
    parser.add_flag("--version", version);
    parser.add_flag("--headless", options.headless);
    parser.add_flag("--verbose", options.verbose);
    // The returned option is kept where a later step must know whether the argument was given at
    // all, which the value alone cannot tell from its default.
    auto* secondsOption = parser.add_option("--seconds", seconds);
    auto* seedOption = parser.add_option("--seed", seed);
    auto* dataDirOption = parser.add_option("--data-dir", options.dataDir);
    auto* sceneOption = parser.add_option("--scene", options.scene);
    parser.add_option("--screenshot", options.screenshot);
    std::string build;
    auto* buildOption = parser.add_option("--build", build);
    try {
        parser.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        exitCode = Fail(what.empty() ? "bad arguments" : what);
        return ParseOutcome::Exit;
    }
    // Answered before the value checks, so "--help --seed -1" prints the help and exits with 0. An
    // argument the parser itself rejects has already ended the call with 2.
    if (help) {
        std::fputs(Help().c_str(), stdout);
        exitCode = 0;
        return ParseOutcome::Exit;
    }
    if (version) {
        std::printf("%s\n", Version());
        exitCode = 0;
        return ParseOutcome::Exit;
    }
    if (secondsOption->count()) {
        // The negated comparison also refuses a NaN, for which every ordering test is false. Both
        // ends pass: 0 and 10000000 are accepted.
        if (!(seconds >= 0) || seconds > 1e7) {
            exitCode = Fail("--seconds: expected a number of seconds from 0 to 10000000, got " +
                            secondsOption->as<std::string>());
            return ParseOutcome::Exit;
        }
        options.seconds = seconds;
    }
    if (seedOption->count()) {
        if (seed < 0) {
            exitCode = Fail("--seed: expected a whole number from 0, got " + seedOption->as<std::string>());
            return ParseOutcome::Exit;
        }
        options.seed = static_cast<uint64_t>(seed);
        // Lets the rest of the program tell "--seed 0" from no seed, as both leave the value 0.
        options.seedGiven = true;
    }
    // An empty folder name would quietly mean the player's own save folder.
    if (dataDirOption->count() && options.dataDir.empty()) {
        exitCode = Fail("--data-dir: expected a folder, got an empty name");
        return ParseOutcome::Exit;
    }
    if (sceneOption->count()) {
        // The overload with an error code: a path the system refuses (too long, say) is a bad
        // argument, not an exception.
        std::error_code error;
        const bool file = std::filesystem::is_regular_file(options.scene, error);
        if (!file) {
            // A directory is not a regular file but sets no error, so it gets the "no such file"
            // message, as a missing path does. Other errors show the system's own text.
            exitCode = Fail(error && error != std::errc::no_such_file_or_directory
                                ? "--scene: cannot use " + options.scene + ": " + error.message()
                                : "--scene: no such file: " + options.scene);
            return ParseOutcome::Exit;
        }
    }
    // An empty name counts as no screenshot here and in the later test for --seconds.
    if (!options.screenshot.empty() && options.headless) {
        exitCode = Fail("--screenshot: draws a window's frame, so it cannot be used with --headless");
        return ParseOutcome::Exit;
    }
    if (buildOption->count()) {
        // The list given replaces what the options held before, rather than adding to it.
        options.build.clear();
        size_t start = 0;
        while (true) {
            // For "Tower,WoodStorage" the comma is found at 5, giving "Tower"; the search goes on
            // from 6, finds no comma and takes the rest, "WoodStorage". Testing for the end after
            // the name is stored means that "Tower," still yields a second, empty name and is
            // refused.
            const size_t comma = build.find(',', start);
            std::string name = build.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (name.empty()) {
                exitCode = Fail("--build: an empty building name in \"" + build + "\"");
                return ParseOutcome::Exit;
            }
            options.build.push_back(std::move(name));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // Tests whether a time was given, not its value, so "--seconds 0" is enough.
    if (!options.screenshot.empty() && !options.seconds) {
        exitCode = Fail("--screenshot: needs --seconds S (the moment of the frame to write)");
        return ParseOutcome::Exit;
    }
    return ParseOutcome::Run;
}

// The caller says whether there is a window; of the options only the screenshot matters here.
bool PacedToRealTime(const Options& options, bool windowed) {
    return windowed && options.screenshot.empty();
}

}  // namespace App
