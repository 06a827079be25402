#pragma once

#include "platform/prefs/PrefsStore.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

// The native preference store: one SQLite database (WAL journal, synchronous=NORMAL), all values
// read into memory when it opens, each frame's changes written in one transaction. A crash loses
// at most the last frame's values and never leaves the database damaged.
class SqlitePrefsStore : public PrefsStore {
public:
    // Opens or creates the database at `path`.
    //
    // Only a file that SQLite finds is not a database, or is corrupt, or something that is not a
    // regular file at all (a FIFO, a folder: never opened), is moved aside to "<path>.damaged"
    // (or "<path>.damaged-N"), reported in the error log with both paths, and a new store is
    // started with every value that could still be read from the damaged file (the log says
    // which could not); it is never overwritten. Any other failure (a full disk, an I/O
    // error, a lock held by another program, a read-only folder) keeps the file: its values are
    // read (read-only if need be), changes are kept in memory, that is said once, and they are
    // written when writing works again. A file that cannot even be read just now is left as it
    // is for the whole run: values written over it unread would replace the player's progress,
    // so every commit of that run fails with the reason.
    // Fails (with the path and SQLite's message) only when there is no file and none can be
    // created.
    static Data::Result<std::unique_ptr<SqlitePrefsStore>> Open(const std::string& path);

    // While the store cannot be written, every this-many-th commit tries to open it for writing
    // again (once a frame would be too often for a disk that is failing).
    static inline int ReopenEveryCommits = 30;

    ~SqlitePrefsStore() override;
    // A consistent copy as "<folder>/prefs.sqlite" (the file's bytes when it could not be opened).
    Data::Status BackupTo(const std::string& folder) override;
    const std::string& Path() const { return _path; }

    // Every value of the store file at `path` (a backup's copy), read without writing to it; fails
    // with the path and why when it cannot be opened or read whole.
    static Data::Result<std::map<std::string, Value>> ReadFile(const std::string& path);

protected:
    Data::Status Persist(bool deleteAll, const Changes& changes) override;

private:
    enum class Mode { Writable, ReadOnly, Detached };
    struct OpenFailure {
        int code = 0;  // SQLite's primary result code
        std::string message;
    };
    struct Salvage {
        std::map<std::string, Value> values;
        std::string lastReadForward;
        std::string summary;  // what could be read and what not, for the log
    };

    explicit SqlitePrefsStore(std::string path) : _path(std::move(path)) {}
    // Opens for writing; `load` reads every value into memory as well.
    std::optional<OpenFailure> OpenChecked(bool load);
    bool OpenReadOnly();
    Data::Status LoadAll();
    // Steps through `sql` (key, kind, value rows), handing each value to `take`; SQLite's code
    // of the last step (SQLITE_DONE when every row was read).
    template <typename Take>
    int ReadValues(sqlite3* db, const char* sql, const Take& take) const;
    // Every value a damaged store at `path` still gives.
    Salvage SalvageFrom(const std::string& path) const;
    Data::Status Write(bool deleteAll, const Changes& changes);
    void Close();
    OpenFailure Failed(const std::string& what) const;
    std::string Failure(const std::string& what) const;

    std::string _path;
    Mode _mode = Mode::Writable;
    std::string _unwritable;  // why a read-only store cannot be written
    int _commitsSinceReopen = 0;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
};

}  // namespace Platform
