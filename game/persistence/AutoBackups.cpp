/*
 * Makes stamped copies of the game's data and thins out the old ones. Start makes a backup at once
 * and hooks Tick to the end of the frame, which makes another whenever EverySeconds of unscaled
 * time have passed. Make copies first and calls Rotate only after a successful copy; Rotate lists
 * the folder and removes the stamped backups that ToKeep does not name. Start, Tick and
 * ResetForTests share the engine, the handler id and the time of the last attempt.
 */
#include "game/persistence/AutoBackups.hpp"

#include "game/persistence/DataLoader.hpp"
#include "game/persistence/GameBackup.hpp"
#include "platform/core/Log.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/Engine.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace Morlun::GameData::Loader {
namespace {

namespace fs = std::filesystem;

// Rounds down on both sides of the epoch. Second -1 gives (-1 - 86399) / 86400 = -1, where plain
// division would put it in day 0.
long long UtcDay(AutoBackups::TimePoint time) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
    return seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
}

}  // namespace

std::string AutoBackups::Folder(const std::string& dataFolder) {
    return dataFolder + "/" + FolderName;
}

// Joins two rules: the newest keepLatest backups stay, and so does the newest one of each of the
// last keepDays UTC days. It only decides; no file is touched.
std::set<std::string> AutoBackups::ToKeep(const std::vector<std::string>& names, TimePoint now, int keepLatest,
                                          int keepDays) {
    struct Backup {
        TimePoint time;
        std::string name;
    };
    std::vector<Backup> backups;
    // Names without a valid stamp drop out here and so are missing from the result, which is why
    // Rotate tests the stamp again before deleting.
    for (const std::string& name : names)
        if (auto time = ParseBackupStamp(name)) backups.push_back({*time, name});
    // Newest first; of two from the same second the one made later ("-2") is the newer. Its name
    // sorts after the plain one only when compared by length first.
    std::sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) {
        if (a.time != b.time) return a.time > b.time;
        if (a.name.size() != b.name.size()) return a.name.size() > b.name.size();
        return a.name > b.name;
    });
    std::set<std::string> keep;
    // A negative keepLatest counts as 0; cast directly to size_t it would become huge and keep
    // everything.
    for (size_t i = 0; i < backups.size() && i < static_cast<size_t>(std::max(keepLatest, 0)); ++i)
        keep.insert(backups[i].name);
    const long long today = UtcDay(now);
    std::set<long long> daysTaken;
    for (const Backup& backup : backups) {
        const long long day = UtcDay(backup.time);
        // With today = 100 and keepDays = 7, days 94 to 100 pass. A backup stamped after today can
        // stay only by the first rule.
        if (day > today || day <= today - keepDays) continue;
        // The list runs newest first, so the first backup met for a day is that day's last one.
        if (daysTaken.insert(day).second) keep.insert(backup.name);
    }
    return keep;
}

std::vector<std::string> AutoBackups::Rotate(const std::string& dataFolder, TimePoint now) {
    const std::string folder = Folder(dataFolder);
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // A separate code, so an entry whose type cannot be read is skipped without ending the
        // listing.
        std::error_code kind;
        // Only folders the game made: a link or a file of the same name is not followed.
        if (it->is_directory(kind) && !it->is_symlink(kind)) names.push_back(it->path().filename().string());
    }
    // A listing that fails, even halfway, removes nothing; the next successful backup tries again.
    if (error) {
        Platform::Log::Warning("Backups in " + folder + " cannot be listed: " + error.message());
        return {};
    }
    const std::set<std::string> keep = ToKeep(names, now);
    std::vector<std::string> removed;
    for (const std::string& name : names) {
        if (keep.count(name) || !ParseBackupStamp(name)) continue;
        std::error_code failed;
        fs::remove_all(folder + "/" + name, failed);
        if (failed) {
            Platform::Log::Warning("The old backup " + folder + "/" + name + " cannot be removed: " + failed.message());
            continue;
        }
        removed.push_back(name);
    }
    return removed;
}

Platform::Data::Result<std::string> AutoBackups::Make() {
    // One reading serves both the stamp and the rotation, so both work from the same moment.
    const TimePoint now = Platform::Time::UtcNow();
    const std::string dataFolder = DataLoader::DataPath();
    auto made = CopyGameTo(dataFolder, Folder(dataFolder) + "/" + BackupStamp(now), Platform::PrefsStore::Current());
    // Returning before Rotate means a failed copy never costs an older backup.
    if (!made) return made;
    const std::vector<std::string> removed = Rotate(dataFolder, now);
    std::string line = "Backup kept in " + made.Value();
    if (!removed.empty()) {
        line += "; older ones removed:";
        for (const std::string& name : removed) line += " " + name;
    }
    Platform::Log::Info(line);
    return made;
}

void AutoBackups::Start(Platform::Engine& engine) {
    if (!engine.GetClock().IsWallClock() && !AllowFixedClock) return;
    // A second Start on the same engine would otherwise add a second handler.
    if (_engine == &engine && _handler != 0) return;
    auto made = Make();
    // A failed first backup is only logged; the timed ones are still scheduled.
    if (!made) Platform::Log::Error("The start's backup could not be made: " + made.Error());
    _engine = &engine;
    _lastAt = engine.UnscaledTime();
    _handler = engine.AddPhaseHandler(Platform::FramePhase::EndOfFrame, [&engine] { Tick(engine); });
}

void AutoBackups::Tick(Platform::Engine& engine) {
    if (engine.UnscaledTime() - _lastAt < EverySeconds) return;
    // Moved on before the attempt, so a failed backup waits a full interval instead of being
    // retried every frame.
    _lastAt = engine.UnscaledTime();
    auto made = Make();
    if (!made) Platform::Log::Error("The hourly backup could not be made: " + made.Error());
}

void AutoBackups::ResetForTests() {
    // The stored engine may be gone by now, so it is used only while it is still the current one.
    if (_engine && _handler != 0 && Platform::Engine::CurrentOrNull() == _engine) _engine->RemovePhaseHandler(_handler);
    _engine = nullptr;
    _handler = 0;
    _lastAt = 0;
    AllowFixedClock = false;
}

}  // namespace Morlun::GameData::Loader
