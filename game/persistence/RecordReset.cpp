/*
 * Makes one backup per run before a record is started again, and queues a note for each such
 * reset. Before keeps the backup folder and the notes in statics shared by all callers, and
 * TakeNotes empties the queue.
 */
#include "game/persistence/RecordReset.hpp"

#include "game/persistence/GameBackup.hpp"
#include "platform/core/Log.hpp"

namespace Morlun::GameData::Loader {

std::string RecordResetNote::Line() const {
    return FilePath + " holds " + std::to_string(Found) + " " + Entries + " where the scene has " +
           std::to_string(Expected) + ": the " + Entries + " start again; the old game is kept in " + BackupFolder;
}

bool RecordReset::Before(const std::string& filePath, const std::string& entries, size_t found, size_t expected) {
    // The folder is stored only after a successful copy, so a call that follows a failed one tries
    // the backup again.
    if (_backupFolder.empty()) {
        auto backup = MakeGameBackup("reset");
        if (!backup) {
            Platform::Log::Error(filePath + " holds " + std::to_string(found) + " " + entries +
                                 " where the scene has " + std::to_string(expected) +
                                 ", but no backup could be made (" + backup.Error() +
                                 "): the file is kept as it is and this run saves no " + entries);
            return false;
        }
        _backupFolder = backup.Value();
    }
    RecordResetNote note{filePath, entries, found, expected, _backupFolder};
    Platform::Log::Warning(note.Line());
    _notes.push_back(std::move(note));
    return true;
}

std::vector<RecordResetNote> RecordReset::TakeNotes() {
    std::vector<RecordResetNote> notes;
    // The swap leaves _notes empty, so another call returns nothing until Before adds a note.
    notes.swap(_notes);
    return notes;
}

void RecordReset::ResetForTests() {
    _backupFolder.clear();
    _notes.clear();
}

}  // namespace Morlun::GameData::Loader
