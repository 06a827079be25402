#pragma once

#include "game/persistence/GameBackup.hpp"
#include "platform/data/Result.hpp"

#include <functional>
#include <string>

namespace Morlun::GameData::Loader {

// Puts another village in place of the one in a data folder so that a kill at any moment leaves
// the old village or the new one, never a mix. Everything new is first written into
// "<data folder>/install.staging/" (the save files and a whole new preference store); a marker
// written last makes the install decided, after which the files are moved into place one by
// one. A start finishes a decided install that a kill interrupted and drops an undecided one.
//
// The folder must be locked by the caller, and no game may be writing in it (nor have its store
// open): the command-line tools before they start, the game only before its services.
class VillageInstall {
public:
    static inline const std::string StagingName = "install.staging";
    static inline const std::string MarkerName = "INSTALL";

    // `village.Files` must hold the four save files; `storeValues` is everything the new store
    // holds (VillageValues::Installed). `beforeMove` (for tests) can stop the install after it
    // was decided and before the first file is moved, as a kill would.
    static Platform::Data::Status Install(const std::string& dataFolder, const VillageSnapshot& village,
                                          const VillageValues::Values& storeValues,
                                          const std::function<bool()>& beforeMove = nullptr);

    // Stages and decides an install without moving anything: the next start (its Recover) moves
    // it in. For the running game, whose files are in use until it ends. Refused while another
    // install waits.
    static Platform::Data::Status Decide(const std::string& dataFolder, const VillageSnapshot& village,
                                         const VillageValues::Values& storeValues);
    // Whether a decided install waits for the next start.
    static bool Waiting(const std::string& dataFolder);

    // Finishes or drops what an interrupted install left. Yields what it did (empty when there
    // was nothing), or why it could not (then the staging folder is left as it is).
    static Platform::Data::Result<std::string> Recover(const std::string& dataFolder);
};

}  // namespace Morlun::GameData::Loader
