#pragma once

#include "platform/data/Result.hpp"

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Platform {
class Engine;
}

namespace Morlun::GameData::Loader {

// The backups a player can go back to: at each start and after every hour of play in one run,
// the game is copied into "backups/<UTC time>/" of the data folder (the same layout and reader
// as every other backup). The newest few are kept, and the newest of each of the last days;
// older ones of this folder are removed. Nothing outside "backups/" is ever removed, nor a
// folder there whose name is not a backup's time.
//
// Backups are named by the date, so only a run on the real date keeps them: a headless run or a
// test on a fixed clock makes none unless told to (its dates would mean nothing and would push
// out the player's real ones).
class AutoBackups {
public:
#if defined(__EMSCRIPTEN__)
    // The browser's storage is small: the newest three only.
    static constexpr int KeepLatest = 3;
    static constexpr int KeepDays = 0;
#else
    static constexpr int KeepLatest = 5;
    static constexpr int KeepDays = 7;
#endif
    static constexpr double EverySeconds = 60.0 * 60.0;
    static inline const std::string FolderName = "backups";

    using TimePoint = std::chrono::system_clock::time_point;

    // "<data folder>/backups".
    static std::string Folder(const std::string& dataFolder);

    // The backup names among `names` that rotation keeps at `now`: the KeepLatest newest, and
    // the newest of each of the KeepDays UTC days up to `now`'s. Names that are not a backup's
    // time are not in the answer and are never removed.
    static std::set<std::string> ToKeep(const std::vector<std::string>& names, TimePoint now,
                                        int keepLatest = KeepLatest, int keepDays = KeepDays);

    // Copies the current game into a new backup named by the engine's UTC time, then rotates.
    // Yields the new folder, or why there is none (logged by the caller).
    static Platform::Data::Result<std::string> Make();
    // Removes the backups of `dataFolder` that rotation does not keep at `now`; their names.
    static std::vector<std::string> Rotate(const std::string& dataFolder, TimePoint now);

    // A backup now (after the save files have loaded), then one after every EverySeconds of play
    // (real time of this run). Only on a wall clock, or when tests allow it.
    static void Start(Platform::Engine& engine);
    // Lets a run on a clock that is not the wall clock keep backups (tests).
    static inline bool AllowFixedClock = false;
    static void ResetForTests();

private:
    static void Tick(Platform::Engine& engine);

    static inline uint64_t _handler = 0;
    static inline Platform::Engine* _engine = nullptr;
    static inline double _lastAt = 0;
};

}  // namespace Morlun::GameData::Loader
