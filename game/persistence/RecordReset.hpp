#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Morlun::GameData::Loader {

// A save record that was started again because its number of entries no longer matched the
// scene (the buildings or the workers): which file, how many entries it held and how many the
// scene has, and the backup that keeps the old game.
struct RecordResetNote {
    std::string FilePath;
    std::string Entries;  // what the entries are: "buildings", "workers"
    size_t Found = 0;
    size_t Expected = 0;
    std::string BackupFolder;
    // The one line the log gets.
    std::string Line() const;
};

// Keeps a valid game whose record is about to be replaced. The owners of the two records that are
// started again on a size change (the buildings manager, the worker upgrades) call Before just
// before they replace theirs: the first call of a run copies the game into a "reset" backup, a
// second one in the same start names the same copy (made before either record was replaced).
// The notes wait for the window to tell the player once.
class RecordReset {
public:
    // False when no copy could be made: the caller then keeps the file as it is (the error is
    // logged here, naming why).
    static bool Before(const std::string& filePath, const std::string& entries, size_t found, size_t expected);

    // The resets of this run not yet shown, handed over once.
    static std::vector<RecordResetNote> TakeNotes();
    static const std::vector<RecordResetNote>& Notes() { return _notes; }

    // Forgets the run's backup and notes (the test world's restarts).
    static void ResetForTests();

private:
    static inline std::string _backupFolder;
    static inline std::vector<RecordResetNote> _notes;
};

}  // namespace Morlun::GameData::Loader
