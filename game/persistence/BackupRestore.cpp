/*
 * Lists the backups a player can go back to and prepares one of them to be loaded at the next
 * start. List gathers folders from two places, takes each one's time from its name and its summary
 * from ReadGameBackup, and sorts them by time. Choose runs its checks on the chosen backup first,
 * then copies the current game, and only then hands the village to VillageInstall, so a refusal at
 * any step ends the call before the install is decided.
 */
#include "game/persistence/BackupRestore.hpp"

#include "game/persistence/AutoBackups.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/persistence/GameBackup.hpp"
#include "game/persistence/VillageInstall.hpp"
#include "platform/core/Log.hpp"
#include "platform/prefs/PrefsStore.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Morlun::GameData::Loader {
namespace {

namespace fs = std::filesystem;

// "backup-<reason>-<stamp>": the reason and the stamp, or false for any other name.
bool SplitNamed(const std::string& name, std::string& reason, std::string& stamp) {
    // Each dash is tried from the left, because the stamp may carry a dash of its own: in
    // "backup-3-20240203T040506Z-2" the first dash already leaves a whole stamp, so the reason is
    // "3" and the stamp keeps its "-2". A reason with dashes just takes more rounds.
    if (name.rfind("backup-", 0) != 0) return false;
    const std::string rest = name.substr(7);
    for (size_t dash = rest.find('-'); dash != std::string::npos; dash = rest.find('-', dash + 1)) {
        if (ParseBackupStamp(rest.substr(dash + 1))) {
            reason = rest.substr(0, dash);
            stamp = rest.substr(dash + 1);
            return !reason.empty();
        }
    }
    return false;
}

std::string KindOf(const std::string& reason) {
    if (reason == "reset") return "before a record was started again";
    if (reason == "import") return "before an import";
    if (reason == "restore") return "before a restore";
    return "before data version " + reason + " was reset";
}

// The stamp must already have passed ParseBackupStamp, since its result is used here unchecked. A
// backup that cannot be read is still listed, with the error as its summary.
void Add(std::vector<BackupEntry>& entries, const std::string& folder, const std::string& stamp,
         const std::string& kind) {
    BackupEntry entry;
    entry.Folder = folder;
    entry.Time = *ParseBackupStamp(stamp);
    entry.Kind = kind;
    auto read = ReadGameBackup(folder);
    entry.Readable = bool(read);
    entry.Summary = read ? read.Value().Summary() : read.Error();
    entries.push_back(std::move(entry));
}

std::vector<fs::path> Folders(const std::string& folder) {
    std::vector<fs::path> found;
    // With the error code a missing or unreadable folder ends the loop instead of throwing, so the
    // list is then empty or short. Links to folders are left out.
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (it->is_directory(kind) && !it->is_symlink(kind)) found.push_back(it->path());
    }
    return found;
}

}  // namespace

std::vector<BackupEntry> BackupRestore::List(const std::string& dataFolder) {
    std::vector<BackupEntry> entries;
    for (const fs::path& path : Folders(AutoBackups::Folder(dataFolder)))
        if (ParseBackupStamp(path.filename().string()))
            Add(entries, path.string(), path.filename().string(), "automatic");
    // The folder "backups" itself is not picked up here, as its name lacks the "backup-" prefix.
    for (const fs::path& path : Folders(dataFolder)) {
        std::string reason, stamp;
        if (SplitNamed(path.filename().string(), reason, stamp)) Add(entries, path.string(), stamp, KindOf(reason));
    }
    // Stamps count whole seconds and a "-2" suffix does not change the time, so ties happen; the
    // stable sort keeps them in the order found, automatic ones first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BackupEntry& a, const BackupEntry& b) { return a.Time > b.Time; });
    return entries;
}

Platform::Data::Result<std::string> BackupRestore::Choose(const std::string& folder) {
    using Outcome = Platform::Data::Result<std::string>;
    const std::string dataFolder = DataLoader::DataPath();
    if (VillageInstall::Waiting(dataFolder))
        return Outcome::Fail("another village waits to be loaded at the next start");
    auto chosen = ReadGameBackup(folder);
    if (!chosen) return Outcome::Fail(chosen.Error());
    // ReadGameBackup accepts a backup with some files missing, but a village is only installed
    // with all four.
    for (const std::string& name : VillageSnapshot::FileNames())
        if (!chosen.Value().Files.count(name)) return Outcome::Fail(folder + " lacks the save file " + name);
    if (Platform::Data::Status values = VillageValues::Check(VillageValues::VillageOnly(chosen.Value().Values));
        !values)
        return Outcome::Fail(folder + ": " + values.Error());
    // Made after the checks, so that a refused choice leaves no extra backup behind, and before
    // the decision, so that nothing is installed without a copy to return to.
    auto kept = MakeGameBackup("restore");
    if (!kept) return Outcome::Fail("the current game could not be kept first: " + kept.Error());
    Platform::PrefsStore& store = Platform::PrefsStore::Current();
    const VillageValues::Values installed =
        VillageValues::Installed(store.AllValues(), VillageValues::VillageOnly(chosen.Value().Values));
    Platform::Data::Status decided = VillageInstall::Decide(dataFolder, chosen.Value(), installed);
    if (!decided) return Outcome::Fail(decided.Error());
    Platform::Log::Warning("The village of " + folder + " is loaded at the next start; the current one was kept in " +
                           kept.Value());
    return kept;
}

}  // namespace Morlun::GameData::Loader
