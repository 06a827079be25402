#pragma once

#include "game/persistence/VillageValues.hpp"
#include "platform/data/Result.hpp"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class PrefsStore;
}

namespace Morlun::GameData::Loader {

// What one game consists of, as a backup or an exported village holds it: the four save files
// by name ("SettingData.dat", ...) and the stored values.
struct VillageSnapshot {
    std::map<std::string, std::vector<uint8_t>> Files;
    VillageValues::Values Values;

    // The four file names, without a folder.
    static const std::array<std::string, 4>& FileNames();
    // Reads every file with the game's own reader; fails naming the first that it refuses.
    Platform::Data::Status CheckFiles() const;
    // One line of what the game holds: "Tower level 6, 41 levels, 30 airdrops".
    std::string Summary() const;
};

// "20270104T142831Z": how backups are named by their UTC time, and back (nullopt for any other
// name; a "-N" after the stamp, added when the name was taken, is allowed).
std::string BackupStamp(std::chrono::system_clock::time_point utc);
std::optional<std::chrono::system_clock::time_point> ParseBackupStamp(const std::string& name);

// Copies the game of `dataFolder` (the four files as they lie, the store through `store`) into
// the new folder `base` ("-2", "-3", ... when that name is taken). Writes still queued or running
// end first, so the copy holds what was last saved. The store is a consistent copy
// ("prefs.sqlite"), or its values as "prefs.json" when it keeps no file of its own (the
// browser). Yields the folder, or why no copy could be made.
Platform::Data::Result<std::string> CopyGameTo(const std::string& dataFolder, const std::string& base,
                                               Platform::PrefsStore& store);

// Copies the current game into a new folder "backup-<reason>-<UTC time>" of the data folder.
// Every backup the game makes goes through CopyGameTo, so they all share one layout and one
// reader (ReadGameBackup). Nothing removes such a backup. On failure nothing was lost: the caller
// must not go on with what the copy was to keep.
Platform::Data::Result<std::string> MakeGameBackup(const std::string& reason);

// Reads a backup folder of any kind (automatic, data-version, reset): every save file it holds
// and its stored values. Files a backup lacks (a start with none yet) are simply absent.
Platform::Data::Result<VillageSnapshot> ReadGameBackup(const std::string& folder);

}  // namespace Morlun::GameData::Loader
