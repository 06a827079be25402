/*
 * Swaps the save files and preference store of a data folder for those of another village, by way
 * of a staging folder inside it. Decide fills that folder and writes the marker last; MoveIn
 * renames the staged files over the old ones and then removes the folder. Install runs Recover,
 * Decide and MoveIn in that order, while Decide on its own leaves the moving to a later Recover.
 * The state that runs share is on disk: no staging folder means nothing to do, one without the
 * marker is dropped, one with it is finished.
 */
#include "game/persistence/VillageInstall.hpp"

#include "platform/data/FileSystem.hpp"
#if !defined(__EMSCRIPTEN__)
#include "platform/prefs/SqlitePrefsStore.hpp"
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Morlun::GameData::Loader {
namespace {

namespace fs = std::filesystem;
using Platform::Data::FileSystem;
using Platform::Data::Status;

// The store has this name both in staging and in the data folder, so moving it changes only the
// folder. The journal names are built from it too.
constexpr const char* kStoreName = "prefs.sqlite";

// Staging inside the data folder normally keeps both on one file system, which rename needs: it
// cannot move a file from one to another.
std::string Staging(const std::string& dataFolder) {
    return dataFolder + "/" + VillageInstall::StagingName;
}

// On POSIX systems rename replaces an existing target in one step, so a kill leaves either the old
// file or the new one under `to`, not a partial one.
Status Move(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0)
        return Status::Fail("cannot move " + from + " to " + to + ": " + std::strerror(errno));
    return Status::Ok();
}

// Moves what is still staged into place. Safe to run again after a kill at any point: a file
// already moved is no longer staged.
Status MoveIn(const std::string& dataFolder) {
    const std::string staging = Staging(dataFolder);
    for (const std::string& name : VillageSnapshot::FileNames()) {
        const std::string from = staging + "/" + name;
        if (FileSystem::Exists(from) != FileSystem::Presence::Present) continue;
        if (Status moved = Move(from, dataFolder + "/" + name); !moved) return moved;
    }
    const std::string store = staging + "/" + kStoreName;
    if (FileSystem::Exists(store) == FileSystem::Presence::Present) {
        // The old store's journal belongs to the old store: left beside the new one it would be
        // read into it.
        for (const char* suffix : {"-wal", "-shm"}) {
            // Done only while the new store is still staged. If a kill came after the move below,
            // a second run skips this block and so leaves alone a journal beside the store already
            // in place.
            if (Status removed = FileSystem::RemoveFile(dataFolder + "/" + kStoreName + suffix); !removed)
                return removed;
        }
        if (Status moved = Move(store, dataFolder + "/" + kStoreName); !moved) return moved;
    }
    std::error_code error;
    // Comes last because the folder holds the marker: if it went earlier, a kill would leave an
    // undecided folder, and Recover would drop files not yet moved.
    fs::remove_all(staging, error);
    if (error) return Status::Fail("cannot remove " + staging + ": " + error.message());
    return Status::Ok();
}

}  // namespace

Status VillageInstall::Install(const std::string& dataFolder, const VillageSnapshot& village,
                               const VillageValues::Values& storeValues, const std::function<bool()>& beforeMove) {
    // A staging folder here is an undecided install of an earlier run (a decided one was
    // finished when the folder was locked): nothing of it was in use.
    if (auto recovered = Recover(dataFolder); !recovered) return Status::Fail(recovered.Error());
    if (Status decided = Decide(dataFolder, village, storeValues); !decided) return decided;
    // Stopping here still yields Ok: the marker is written, so the next Recover moves the files
    // in.
    if (beforeMove && !beforeMove()) return Status::Ok();
    return MoveIn(dataFolder);
}

// Only the marker counts: a staging folder that is still being filled, or was left without one,
// gives false.
bool VillageInstall::Waiting(const std::string& dataFolder) {
    return FileSystem::Exists(Staging(dataFolder) + "/" + MarkerName) == FileSystem::Presence::Present;
}

Status VillageInstall::Decide(const std::string& dataFolder, const VillageSnapshot& village,
                              const VillageValues::Values& storeValues) {
#if defined(__EMSCRIPTEN__)
    (void)dataFolder;
    (void)village;
    (void)storeValues;
    return Status::Fail("the browser keeps its stored values outside the data folder");
#else
    const std::string staging = Staging(dataFolder);
    // Must come before the removal below, which would otherwise delete a decided install that is
    // still to be moved in.
    if (Waiting(dataFolder)) return Status::Fail("another village waits to be loaded at the next start");
    // An undecided staging folder is a leftover of an install that never got its marker.
    {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
    }
    if (Status created = FileSystem::CreateDirectories(staging); !created) return created;
    // Clears the half-filled folder and hands the failure on unchanged. An error of the removal
    // itself is ignored, since Recover drops a folder without a marker anyway.
    auto drop = [&](Status failure) {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        return failure;
    };
    for (const std::string& name : VillageSnapshot::FileNames()) {
        auto file = village.Files.find(name);
        // A missing file fails the install instead of being skipped, or the old village's file
        // would stay in use beside the new ones.
        if (file == village.Files.end()) return drop(Status::Fail("the village lacks the save file " + name));
        if (Status written = FileSystem::WriteFileAtomic(staging + "/" + name, file->second); !written)
            return drop(written);
    }
    {
        // The store lives only inside this block, so it is closed before the journal check that
        // follows.
        auto opened = Platform::SqlitePrefsStore::Open(staging + "/" + kStoreName);
        if (!opened) return drop(Status::Fail(opened.Error()));
        Platform::SqlitePrefsStore& store = *opened.Value();
        for (const auto& [key, value] : storeValues) {
            switch (value.kind) {
                case Platform::PrefsStore::Value::Kind::Int:
                    store.SetInt(key, value.intValue);
                    break;
                case Platform::PrefsStore::Value::Kind::Float:
                    store.SetFloat(key, value.floatValue);
                    break;
                case Platform::PrefsStore::Value::Kind::String:
                    store.SetString(key, value.text);
                    break;
            }
        }
        if (Status committed = store.Commit(); !committed) return drop(committed);
    }
    // Closed cleanly, the new store is one file; a journal left beside it would not be moved.
    if (FileSystem::Exists(staging + "/" + kStoreName + "-wal") != FileSystem::Presence::Missing)
        return drop(Status::Fail("the new preference store in " + staging + " could not be closed whole"));
    // The decision: from here on a start finishes the install.
    if (Status decided = FileSystem::WriteFileAtomic(staging + "/" + MarkerName, {'o', 'k', '\n'}); !decided)
        return drop(decided);
    return Status::Ok();
#endif
}

Platform::Data::Result<std::string> VillageInstall::Recover(const std::string& dataFolder) {
    using Outcome = Platform::Data::Result<std::string>;
    const std::string staging = Staging(dataFolder);
    const FileSystem::Presence present = FileSystem::Exists(staging);
    if (present == FileSystem::Presence::Missing) return Outcome::Ok("");
    std::error_code error;
    // A link or a plain file under this name is refused before either branch below, so nothing is
    // moved out of it or removed.
    if (fs::is_symlink(staging, error) || !fs::is_directory(staging, error))
        return Outcome::Fail(staging + " is not a folder the game made; it was left as it is");
    if (FileSystem::Exists(staging + "/" + MarkerName) == FileSystem::Presence::Present) {
        if (Status moved = MoveIn(dataFolder); !moved)
            return Outcome::Fail("an interrupted install could not be finished: " + moved.Error());
        return Outcome::Ok("an interrupted install of another village was finished");
    }
    fs::remove_all(staging, error);
    if (error) return Outcome::Fail("cannot remove the unfinished install " + staging + ": " + error.message());
    return Outcome::Ok("an unfinished install of another village was dropped; the village stays as it was");
}

}  // namespace Morlun::GameData::Loader
