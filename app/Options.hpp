#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

// What the command line asked for.
struct Options {
    bool headless = false;
    // Every log line on the console, not only warnings and errors.
    bool verbose = false;
    std::optional<double> seconds;  // run this much game time, then exit
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;     // empty: the default data folder
    std::string scene;       // empty: the default scene
    std::string screenshot;  // a PNG to write after `seconds`
    // Whether the time away is played on start when the player's setting asks for it; a run that
    // plays on its own (the simulate command) has no time away.
    bool awayProgress = true;
    // A time away to play on start given outright (a simulated absence), in seconds; 0: none.
    // When the player was last seen is then neither read nor written.
    double givenAwaySeconds = 0;
    // Frames per slice of the time away (each slice ends with one shown frame); 0: as many as a
    // tenth of a second of wall time allows. A run that must repeat exactly (the simulator) sets
    // a number, so its slices do not depend on the machine's speed.
    int awaySliceFrames = 0;
    // --build NAME[,NAME...]: buildings to order one after the other (a name may repeat)
    std::vector<std::string> build;
    // `save dump FILE` / `save write CLASS OUT`
    std::vector<std::string> saveCommand;
};

enum class ParseOutcome { Run, Exit };

// Parses argv. On --help and --version prints and returns Exit with code 0; on a bad argument
// prints one line naming it, then the usage, and returns Exit with code 2.
ParseOutcome ParseOptions(int argc, char** argv, Options& options, int& exitCode);

const char* Version();
// The usage lines printed after a bad argument.
std::string UsageText();

// Whether frames wait for real time: only a window someone watches. Headless runs and screenshot
// runs step their fixed frames as fast as they can.
bool PacedToRealTime(const Options& options, bool windowed);

}  // namespace App
