/*
 * Turns the words of a save export or save import command into a run on one data folder and an
 * exit code: 0 when done, 1 when the work failed, 2 when the words were wrong. RunVillageTool
 * parses the words into a Call, then hands it to Export or Import. Both hold the folder's lock
 * until they return, and finish an interrupted install before they read the village. Export
 * gathers the save files and stored values into one package; Import reads such a package, backs up
 * the village in place and installs the new one.
 */
#include "app/VillageTool.hpp"

#include "game/persistence/GameBackup.hpp"
#include "game/persistence/VillageInstall.hpp"
#include "game/persistence/VillagePackage.hpp"
#include "platform/data/DataFolder.hpp"
#include "platform/data/DataFolderLock.hpp"
#include "platform/data/FileSystem.hpp"
#if !defined(__EMSCRIPTEN__)
#include "platform/prefs/SqlitePrefsStore.hpp"
#endif

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>

using namespace Morlun::GameData::Loader;
using Platform::Data::FileSystem;

namespace {

constexpr const char* kUsage =
    "usage: quillstead save export FILE [--data-dir DIR] | quillstead save import FILE "
    "[--data-dir DIR]\n";

// Once ParseCall returns one, neither string is empty.
struct Call {
    std::string file;
    std::string dataDir;
};

// Returns the exit code so that a caller can report and set its code in one statement.
int UsageError(std::ostream& err, const std::string& what) {
    err << "quillstead: " << what << "\n" << kUsage;
    return 2;
}

// The words after "export" or "import": FILE and an optional --data-dir DIR, in either order.
std::optional<Call> ParseCall(const std::vector<std::string>& args, std::ostream& err, int& code) {
    // The code is set only on the paths that return nullopt, so it means nothing beside a returned
    // Call.
    Call call;
    bool fileGiven = false, dirGiven = false;
    // Starts at 1 because args[0] is the command word, used here only in messages.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--data-dir") {
            // The next word is taken as the folder whatever it looks like, even one starting with
            // "--". A second --data-dir is refused rather than overriding the first.
            if (i + 1 >= args.size() || args[i + 1].empty() || dirGiven) {
                code = UsageError(err, "save " + args[0] + ": --data-dir needs one folder name");
                return std::nullopt;
            }
            // Steps over the folder name: in "export --data-dir d v", i goes from 1 to 2 here and
            // the loop continues at 3 with "v".
            call.dataDir = args[++i];
            dirGiven = true;
        } else if (!fileGiven && !args[i].empty() && args[i].rfind("--", 0) != 0) {
            call.file = args[i];
            fileGiven = true;
        } else {
            code = UsageError(err, "save " + args[0] + ": unexpected '" + args[i] + "'");
            return std::nullopt;
        }
    }
    if (!fileGiven) {
        code = UsageError(err, "save " + args[0] + ": expected one FILE");
        return std::nullopt;
    }
    // The default folder is looked up only when none was named, so a named folder works without
    // HOME.
    if (!dirGiven) call.dataDir = Platform::Data::DataFolder::Resolve();
    if (call.dataDir.empty()) {
        code = UsageError(err, "save " + args[0] +
                                   ": neither HOME nor XDG_DATA_HOME is set, so there is no default data folder: give "
                                   "one with --data-dir DIR");
        return std::nullopt;
    }
    return call;
}

#if !defined(__EMSCRIPTEN__)

// The leading slash lets it follow the folder name directly: "/tmp/v" gives "/tmp/v/prefs.sqlite".
constexpr const char* kStoreName = "/prefs.sqlite";

int Failed(std::ostream& err, const std::string& line) {
    err << "quillstead: " << line << "\n";
    return 1;
}

// Locks the folder for the command and finishes what an interrupted install left there.
std::unique_ptr<Platform::Data::DataFolderLock> Lock(const std::string& dataDir, std::ostream& out,
                                                     std::string& error) {
    auto lock = Platform::Data::DataFolderLock::Acquire(dataDir);
    if (!lock) {
        error = lock.Error();
        return nullptr;
    }
    // Runs only once the lock is held, as it may change the folder.
    auto recovered = VillageInstall::Recover(dataDir);
    if (!recovered) {
        error = recovered.Error();
        return nullptr;
    }
    if (!recovered.Value().empty()) out << "quillstead: " << dataDir << ": " << recovered.Value() << "\n";
    // The caller must keep the returned pointer for as long as it works on the folder.
    return std::move(lock).Value();
}

// The stored values of the folder's store, or none when it has no store yet.
Platform::Data::Result<VillageValues::Values> StoredValues(const std::string& dataDir) {
    // Only a store known to be missing counts as empty; in every other case the read is tried, so
    // its error reaches the user.
    if (FileSystem::Exists(dataDir + kStoreName) == FileSystem::Presence::Missing)
        return Platform::Data::Result<VillageValues::Values>::Ok({});
    return Platform::SqlitePrefsStore::ReadFile(dataDir + kStoreName);
}

// Gives 0 both for a missing version and for one not stored as an Int, so a caller that must tell
// them apart has to look for the key itself.
int DataVersionOf(const VillageValues::Values& values) {
    auto it = values.find("GameData.DataVersion");
    return it != values.end() && it->second.kind == Platform::PrefsStore::Value::Kind::Int ? it->second.intValue : 0;
}

int Export(const Call& call, std::ostream& out, std::ostream& err) {
    if (FileSystem::Exists(call.dataDir) != FileSystem::Presence::Present)
        return Failed(err, "save export: there is no data folder " + call.dataDir);
    // Anything but a clear Missing refuses, so a path whose state is uncertain is not written
    // over.
    if (FileSystem::Exists(call.file) != FileSystem::Presence::Missing)
        return Failed(err, "save export: " + call.file + " exists already; name a new file");
    std::string error;
    auto lock = Lock(call.dataDir, out, error);
    if (!lock) return Failed(err, "save export: " + error);
    VillageSnapshot village;
    for (const std::string& name : VillageSnapshot::FileNames()) {
        const std::string path = call.dataDir + "/" + name;
        // Every listed file is required: one missing file ends the export.
        if (FileSystem::Exists(path) == FileSystem::Presence::Missing)
            return Failed(err, "save export: " + call.dataDir + " holds no village to export (no " + name + ")");
        auto bytes = FileSystem::ReadFile(path);
        if (!bytes) return Failed(err, "save export: " + bytes.Error());
        village.Files.emplace(name, std::move(bytes).Value());
    }
    auto values = StoredValues(call.dataDir);
    if (!values) return Failed(err, "save export: " + values.Error());
    village.Values = std::move(values).Value();
    auto package = VillagePackage::Write(village, DataVersionOf(village.Values));
    if (!package) return Failed(err, "save export: " + package.Error());
    // What is written must be what an import accepts: a damaged save file is not passed on.
    auto check = VillagePackage::Read(package.Value());
    if (!check) return Failed(err, "save export: the village of " + call.dataDir + " " + check.Error());
    // First write to the target file; every failure above leaves that path untouched.
    Platform::Data::Status written = FileSystem::WriteFileAtomic(call.file, package.Value());
    if (!written) return Failed(err, "save export: " + written.Error());
    out << "quillstead: exported the village (" << check.Value().Village.Summary() << ") to " << call.file << "\n";
    return 0;
}

int Import(const Call& call, std::ostream& out, std::ostream& err) {
    auto bytes = FileSystem::ReadFile(call.file);
    if (!bytes) return Failed(err, "save import: " + bytes.Error());
    // The package is checked before the folder is created or locked, so a bad file changes nothing
    // there.
    auto contents = VillagePackage::Read(bytes.Value());
    if (!contents) return Failed(err, "save import: the file " + call.file + " " + contents.Error());
    const VillageSnapshot& village = contents.Value().Village;
    if (Platform::Data::Status folder = FileSystem::CreateDirectories(call.dataDir); !folder)
        return Failed(err, "save import: " + folder.Error());
    std::string error;
    auto lock = Lock(call.dataDir, out, error);
    if (!lock) return Failed(err, "save import: " + error);
    // The folder's store is read before anything is written, so a store that cannot be read
    // stops the import with the folder as it was.
    auto stored = StoredValues(call.dataDir);
    if (!stored) return Failed(err, "save import: " + stored.Error());
    // Compared only when the store has the key. With 3 stored, a file of version 4 is refused; a
    // store without the key takes either.
    if (stored.Value().count("GameData.DataVersion") && DataVersionOf(stored.Value()) != contents.Value().DataVersion)
        return Failed(err, "save import: the file " + call.file + " holds data version " +
                               std::to_string(contents.Value().DataVersion) + ", the game in " + call.dataDir +
                               " data version " + std::to_string(DataVersionOf(stored.Value())));

    // Any stored value or any one save file counts as a village, so even a partial one is backed
    // up.
    bool hasVillage = !stored.Value().empty();
    for (const std::string& name : VillageSnapshot::FileNames())
        hasVillage = hasVillage || FileSystem::Exists(call.dataDir + "/" + name) != FileSystem::Presence::Missing;
    std::string backup;
    // Stays empty when there is no village, since hasVillage is false only if the store had no
    // values.
    VillageValues::Values current = stored.Value();
    if (hasVillage) {
        // The store is local to this block, so it is gone before Install runs below.
        auto store = Platform::SqlitePrefsStore::Open(call.dataDir + kStoreName);
        if (!store) return Failed(err, "save import: " + store.Error());
        const std::string base = call.dataDir + "/backup-import-" + BackupStamp(std::chrono::system_clock::now());
        auto copied = CopyGameTo(call.dataDir, base, *store.Value());
        if (!copied) return Failed(err, "save import: the current village could not be kept: " + copied.Error());
        // The message names the path CopyGameTo returned, not the base asked for.
        backup = copied.Value();
        current = store.Value()->AllValues();
    }
    VillageValues::Values installed = VillageValues::Installed(current, village.Values);
    Platform::PrefsStore::Value version;
    version.intValue = contents.Value().DataVersion;
    // emplace leaves a version that is already there; one the folder held has passed the check
    // above.
    installed.emplace("GameData.DataVersion", version);
    // If this is cut short, Recover picks it up the next time a command locks the folder.
    Platform::Data::Status done = VillageInstall::Install(call.dataDir, village, installed);
    if (!done) return Failed(err, "save import: " + done.Error());
    out << "quillstead: imported the village (" << village.Summary() << ") from " << call.file << " into "
        << call.dataDir;
    if (!backup.empty()) out << "; the village it replaced is kept in " << backup;
    out << "\n";
    return 0;
}

#endif

}  // namespace

// args must not be empty, and its first word must already be known to be a command: any word but
// "export" runs the import.
int RunVillageTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int code = 0;
    std::optional<Call> call = ParseCall(args, err, code);
    if (!call) return code;
#if defined(__EMSCRIPTEN__)
    (void)out;
    err << "quillstead: save " << args[0] << ": the browser exports and imports from the game's settings\n";
    return 1;
#else
    return args[0] == "export" ? Export(*call, out, err) : Import(*call, out, err);
#endif
}
