#pragma once

#include "platform/data/Result.hpp"

#include <chrono>
#include <string>
#include <vector>

namespace Morlun::GameData::Loader {

// One backup a player can go back to, as the settings list it.
struct BackupEntry {
    std::string Folder;
    std::chrono::system_clock::time_point Time;
    // Why it was made: "automatic", "before data version 3 was reset", "before an import", ...
    std::string Kind;
    // What it holds ("Tower level 6, 41 levels, 30 airdrops"), or why it cannot be read.
    std::string Summary;
    bool Readable = false;
};

// Going back to a backup: every backup of the data folder, automatic or not, listed through the
// one reader; a chosen one is loaded at the next start, after the current game is kept as a
// backup of its own ("backup-restore-<UTC time>").
class BackupRestore {
public:
    // Newest first.
    static std::vector<BackupEntry> List(const std::string& dataFolder);

    // Keeps the running game as a backup, then decides the install of `folder`'s village (with
    // this installation's own values) for the next start; the caller restarts the game. Yields
    // the backup of the current game, or why nothing was done.
    static Platform::Data::Result<std::string> Choose(const std::string& folder);
};

}  // namespace Morlun::GameData::Loader
