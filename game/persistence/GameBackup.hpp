#pragma once

#include "platform/data/Result.hpp"

#include <string>

namespace Morlun::GameData::Loader {

// Copies what makes up one game, the four save files and the preference store, into a new folder
// "backup-<reason>-<UTC time>" of the data folder ("-2", "-3", ... when that name is taken). Every
// backup the game makes goes through here, so they all share one layout: the files under their own
// names, the store as "prefs.sqlite". Writes still queued or running end first, so the copy holds
// what was last saved. Nothing removes a backup. Yields the folder, or why no copy could be made
// (then nothing was lost: the caller must not go on with what the copy was to keep).
Platform::Data::Result<std::string> MakeGameBackup(const std::string& reason);

}  // namespace Morlun::GameData::Loader
