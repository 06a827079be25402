/*
 * Keeps the preference values in an SQLite table and copes with a file that is damaged, locked or
 * not a file at all. Open decides how the run goes: a store that can be written, one whose values
 * were read but whose changes wait in memory, one detached from its file, or a new store filled
 * with what a damaged one still gave. Loading, salvage and ReadFile take their rows through
 * ReadValues, while commits reach Persist, which looks at the mode before Write runs its
 * transaction. Error texts are built from the open connection, so each must be taken before Close
 * or another SQLite call replaces it.
 */
#include "platform/prefs/SqlitePrefsStore.hpp"

#include "platform/core/Log.hpp"
#include "platform/data/FileSystem.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>

namespace Platform {
namespace {

// The value column has no declared type, so an integer, a real or a text is stored as it was
// bound, and kind tells how to read it back. WITHOUT ROWID keeps the rows themselves in key order,
// which SalvageFrom relies on.
constexpr const char* Schema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// For statements whose rows don't matter. SQLite's message stays on the connection, where Failure
// picks it up.
bool Execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// What stands at `path` when it is there and is not a regular file ("a FIFO", "a folder"...):
// SQLite would block opening a FIFO until somebody writes to it, and nothing else can be a store.
std::optional<std::string> NotAFile(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a regular file passes. A path that cannot be examined also
    // gives nullopt, so that result doesn't prove that a file exists.
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return std::nullopt;
    if (S_ISFIFO(info.st_mode)) return "a FIFO";
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    return "not a regular file";
}

// "<path>.damaged", or "<path>.damaged-N" when that is taken.
std::string AsideName(const std::string& path) {
    std::string aside = path + ".damaged";
    // Only a name known to be missing is taken, because rename would replace a file already there.
    // With ".damaged" and ".damaged-2" present, the result ends in ".damaged-3".
    for (int n = 2; Data::FileSystem::Exists(aside) != Data::FileSystem::Presence::Missing && n < 1000; ++n) {
        aside = path + ".damaged-" + std::to_string(n);
    }
    return aside;
}

}  // namespace

template <typename Take>
int SqlitePrefsStore::ReadValues(sqlite3* db, const char* sql, const Take& take) const {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &rows, nullptr) != SQLITE_OK) return sqlite3_errcode(db);
    int step;
    // The code that ends the loop is the result: SQLITE_DONE after the last row, anything else
    // when reading broke off. Rows handed over before an error stay with the caller, which must
    // decide whether a partial read counts.
    while ((step = sqlite3_step(rows)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(rows, 0);
        const int kind = sqlite3_column_int(rows, 1);
        if (!key) continue;
        Value value;
        if (kind == static_cast<int>(Value::Kind::Int)) {
            value.kind = Value::Kind::Int;
            value.intValue = sqlite3_column_int(rows, 2);
        } else if (kind == static_cast<int>(Value::Kind::Float)) {
            value.kind = Value::Kind::Float;
            value.floatValue = static_cast<float>(sqlite3_column_double(rows, 2));
        } else if (kind == static_cast<int>(Value::Kind::String)) {
            value.kind = Value::Kind::String;
            const unsigned char* text = sqlite3_column_text(rows, 2);
            // The text is fetched before its byte count, since fetching may convert the value and
            // change its length. Using the count keeps zero bytes inside a text; a NULL value
            // becomes an empty text.
            value.text.assign(text ? reinterpret_cast<const char*>(text) : "",
                              static_cast<size_t>(sqlite3_column_bytes(rows, 2)));
        } else {
            Log::Warning("preference store " + _path + ": key " + reinterpret_cast<const char*>(key) +
                         " has the unknown kind " + std::to_string(kind) + " and is ignored");
            // The row is skipped in memory only; it stays in the table until its key is written or
            // deleted, or everything is cleared.
            continue;
        }
        take(std::string(reinterpret_cast<const char*>(key)), std::move(value));
    }
    sqlite3_finalize(rows);
    return step;
}

SqlitePrefsStore::Salvage SqlitePrefsStore::SalvageFrom(const std::string& path) const {
    // The table is kept in key order: reading it from both ends gets every row except those on
    // the pages that cannot be read.
    Salvage salvage;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // too; closing null does nothing.
        sqlite3_close(db);
        salvage.summary = "nothing could be read from it";
        return salvage;
    }
    const int forward =
        ReadValues(db, "SELECT key, kind, value FROM prefs ORDER BY key ASC", [&](std::string key, Value value) {
            // The key is copied before the next line moves it away. After a read that breaks off,
            // it marks where the gap begins.
            salvage.lastReadForward = key;
            salvage.values.emplace(std::move(key), std::move(value));
        });
    bool complete = forward == SQLITE_DONE;
    std::string firstReadBackward;
    if (!complete) {
        const int backward =
            ReadValues(db, "SELECT key, kind, value FROM prefs ORDER BY key DESC", [&](std::string key, Value value) {
                firstReadBackward = key;
                // emplace leaves a key already read forward as it is, so rows seen from both ends
                // count once.
                salvage.values.emplace(std::move(key), std::move(value));
            });
        // Both ends met: every row was read after all.
        complete = backward == SQLITE_DONE;
    }
    sqlite3_close(db);
    const std::string count =
        std::to_string(salvage.values.size()) + " value" + (salvage.values.size() == 1 ? "" : "s");
    if (complete) {
        salvage.summary = "all " + count + " could be read from it and were kept";
    } else if (salvage.values.empty()) {
        salvage.summary = "nothing could be read from it";
    } else {
        // If a and b were read forward, and e and d backward, the log says 4 values were kept and
        // those after "b" and before "d" could not be read. An end that gave no row is left out of
        // the sentence.
        std::string lost = "the values";
        if (!salvage.lastReadForward.empty()) lost += " after \"" + salvage.lastReadForward + "\"";
        if (!salvage.lastReadForward.empty() && !firstReadBackward.empty()) lost += " and";
        if (!firstReadBackward.empty()) lost += " before \"" + firstReadBackward + "\"";
        salvage.summary = count + " could be read from it and were kept; " + lost + " could not be read";
    }
    return salvage;
}

std::string SqlitePrefsStore::Failure(const std::string& what) const {
    return "preference store " + _path + ": " + what + (_db ? std::string(": ") + sqlite3_errmsg(_db) : "");
}

SqlitePrefsStore::OpenFailure SqlitePrefsStore::Failed(const std::string& what) const {
    // The mask reduces an extended code to its primary one, so 267 becomes 11 (SQLITE_CORRUPT) and
    // Open can compare it directly. Without a connection there is no code to ask for, and
    // SQLITE_CANTOPEN stands in.
    return {_db ? (sqlite3_errcode(_db) & 0xff) : SQLITE_CANTOPEN, Failure(what)};
}

Data::Result<std::unique_ptr<SqlitePrefsStore>> SqlitePrefsStore::Open(const std::string& path) {
    using Outcome = Data::Result<std::unique_ptr<SqlitePrefsStore>>;
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path));
    // Something other than a file where the store or its journal belongs is never opened. Such a
    // journal holds nothing of the store: it is moved aside and the store opens as usual.
    for (const char* suffix : {"-wal", "-shm"}) {
        // This comes before any SQLite call on the store, because SQLite opens these side files by
        // name on its own.
        const std::string journal = path + suffix;
        if (const std::optional<std::string> odd = NotAFile(journal)) {
            const std::string aside = AsideName(journal);
            if (std::rename(journal.c_str(), aside.c_str()) != 0)
                return Outcome::Fail(store->Failure("its journal " + journal + " is " + *odd +
                                                    " and could not be moved aside, so the store was left as it is"));
            Log::Error(
                store->Failure("its journal " + journal + " is " + *odd + ", not a file; it was kept as " + aside));
        }
    }
    std::optional<OpenFailure> failure;
    if (const std::optional<std::string> odd = NotAFile(path))
        failure = OpenFailure{SQLITE_NOTADB, store->Failure("is " + *odd + ", not a database file")};
    // False when something other than a regular file stands at the path. Neither OpenChecked nor
    // SalvageFrom may then touch it, as opening a FIFO could block.
    const bool readable = !failure;
    if (!failure) failure = store->OpenChecked(true);
    if (!failure) return Outcome::Ok(std::move(store));
    store->Close();
    // With no file confirmed at the path there are no values to protect, so the caller gets the
    // error instead of a store.
    if (readable && Data::FileSystem::Exists(path) != Data::FileSystem::Presence::Present)
        return Outcome::Fail(failure->message);

    // Only these two codes lead to the file being moved aside. The other failures start over with
    // an empty store object, so nothing from a load that broke off is mixed into the read-only
    // attempt.
    if (failure->code != SQLITE_NOTADB && failure->code != SQLITE_CORRUPT) {
        // Not damage: the disk, a lock or the folder's rights. The file is the player's progress.
        store.reset(new SqlitePrefsStore(path));
        if (store->OpenReadOnly()) {
            store->_mode = Mode::ReadOnly;
            store->_unwritable = failure->message +
                                 "; its values were read, and changes are kept in memory until it can be written again";
            Log::Error(store->_unwritable);
            // Persist returns this same text while the store stays unwritable, so marking it here
            // keeps the frame commits from logging it again.
            store->MarkReported(store->_unwritable);
        } else {
            store->Close();
            store->_mode = Mode::Detached;
            store->_unwritable =
                failure->message + "; it was left as it is, and this run keeps its values in memory only";
            Log::Error(store->_unwritable);
            store->MarkReported(store->_unwritable);
        }
        return Outcome::Ok(std::move(store));
    }

    // What can still be read is kept; the damaged database (and its journal) stays for
    // inspection instead of being replaced.
    Salvage salvage;
    if (readable) {
        salvage = store->SalvageFrom(path);
    } else {
        salvage.summary = "nothing was read from it";
    }
    const std::string aside = AsideName(path);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        return Outcome::Fail(failure->message + "; it could not be moved aside, so it was left as it is");
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        // The journal takes the database's new name plus its own suffix, because SQLite finds it
        // by name. Left behind, it would lie beside the new store under the name that store uses.
        std::rename((path + suffix).c_str(), (aside + suffix).c_str());
    }
    Log::Error(failure->message + "; the damaged file was kept as " + aside + " and a new store was started; " +
               salvage.summary);
    store.reset(new SqlitePrefsStore(path));
    const std::optional<OpenFailure> fresh = store->OpenChecked(true);
    if (fresh) {
        store->Close();
        return Outcome::Fail(fresh->message);
    }
    // Carry makes each value a pending change, so it reaches the new file; Load would put it in
    // memory only.
    for (auto& [key, value] : salvage.values) store->Carry(key, std::move(value));
    store->MarkRecoveredFromDamage();
    // The kept values are written at once; should that fail they wait for the next commit.
    if (Data::Status kept = store->Commit(); !kept) Log::Error(kept.Error());
    return Outcome::Ok(std::move(store));
}

std::optional<SqlitePrefsStore::OpenFailure> SqlitePrefsStore::OpenChecked(bool load) {
    // Success here says little about the content: SQLite reads the file only when a statement
    // needs it, so a file that is no database shows up at the check below.
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        return Failed("cannot open");
    }
    // A short wait while opening only; a commit never waits (below).
    sqlite3_busy_timeout(_db, 200);
    // quick_check reads every page: a damaged file is found now, not at some later write.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        return Failed("is not a readable database");
    }
    const int step = sqlite3_step(check);
    const unsigned char* verdict = step == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    const std::string result = verdict ? reinterpret_cast<const char*>(verdict) : "";
    sqlite3_finalize(check);
    // quick_check reports damage as an ordinary row, not as an error code, so SQLITE_CORRUPT is
    // set by hand to send Open down the salvage path. The text was copied above because finalizing
    // frees it.
    if (step == SQLITE_ROW && result != "ok") {
        return OpenFailure{SQLITE_CORRUPT, Failure("is damaged (" + result + ")")};
    }
    if (step != SQLITE_ROW) return Failed("is not a readable database");
    if (!Execute(_db, "PRAGMA journal_mode=WAL") || !Execute(_db, "PRAGMA synchronous=NORMAL") ||
        !Execute(_db, Schema)) {
        return Failed("cannot be prepared");
    }
    // Both statements are prepared once and reused by every Write. Preparing them also tests the
    // table: one lacking these columns fails here, not at the first commit.
    if (sqlite3_prepare_v2(_db,
                           "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, &_upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &_delete, nullptr) != SQLITE_OK) {
        return Failed("has an unexpected layout");
    }
    // Persist passes false when it reopens the store: memory then holds newer values than the
    // file, and loading would overwrite them.
    if (load) {
        Data::Status loaded = LoadAll();
        if (!loaded) return Failed("cannot be read");
    }
    // A lock held by another program must not hold up the frame: the commit fails at once and
    // its changes wait for the next one.
    sqlite3_busy_timeout(_db, 0);
    return std::nullopt;
}

bool SqlitePrefsStore::OpenReadOnly() {
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(_db, 200);
    const bool loaded = bool(LoadAll());
    // Only the values are needed; writing goes through a connection of its own when it works.
    Close();
    return loaded;
}

// Load sets values without marking them as changed, so opening a store doesn't cause them to be
// written back.
Data::Status SqlitePrefsStore::LoadAll() {
    const int step = ReadValues(_db, "SELECT key, kind, value FROM prefs",
                                [this](std::string key, Value value) { Load(key, std::move(value)); });
    if (step != SQLITE_DONE) return Data::Status::Fail(Failure("cannot be read"));
    return Data::Status::Ok();
}

Data::Status SqlitePrefsStore::Persist(bool deleteAll, const Changes& changes) {
    switch (_mode) {
        case Mode::Detached:
            // Said once when it opened: nothing of this run reaches a file it could not read, and
            // the commit says so rather than claim the changes were kept.
            return Data::Status::Fail(_unwritable);
        case Mode::ReadOnly: {
            // The counter is compared before it goes up: with 30, commits 0, 30, 60 and so on try
            // to reopen, and those between fail at once without touching the disk.
            if (_commitsSinceReopen++ % ReopenEveryCommits != 0) return Data::Status::Fail(_unwritable);
            if (const std::optional<OpenFailure> failure = OpenChecked(false)) {
                Close();
                // The same reason keeps the same words, so it is not reported again.
                if (_unwritable.rfind(failure->message, 0) != 0) _unwritable = failure->message;
                return Data::Status::Fail(_unwritable);
            }
            // From here on commits go straight to Write, using the connection and statements
            // OpenChecked just left open.
            _mode = Mode::Writable;
            break;
        }
        case Mode::Writable:
            break;
    }
    return Write(deleteAll, changes);
}

Data::Status SqlitePrefsStore::Write(bool deleteAll, const Changes& changes) {
    if (!_db) return Data::Status::Fail(Failure("is not open"));
    // IMMEDIATE takes the write lock at the start, so a lock held elsewhere fails here, before any
    // row is changed.
    if (!Execute(_db, "BEGIN IMMEDIATE")) return Data::Status::Fail(Failure("cannot begin a transaction"));
    // Clearing comes first because the changes were made after it: DeleteAll followed by setting
    // "a" to 5 must leave just that row. In the other order the new value would be lost.
    bool ok = !deleteAll || Execute(_db, "DELETE FROM prefs");
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
        sqlite3_stmt* statement = it->second ? _upsert : _delete;
        // A statement that has been stepped must be reset before it can be bound again, and
        // clearing drops the values of the previous change.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        sqlite3_bind_text(statement, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
        if (it->second) {
            const Value& value = *it->second;
            sqlite3_bind_int(statement, 2, static_cast<int>(value.kind));
            switch (value.kind) {
                case Value::Kind::Int:
                    sqlite3_bind_int(statement, 3, value.intValue);
                    break;
                case Value::Kind::Float:
                    sqlite3_bind_double(statement, 3, value.floatValue);
                    break;
                case Value::Kind::String:
                    sqlite3_bind_text(statement, 3, value.text.data(), static_cast<int>(value.text.size()),
                                      SQLITE_TRANSIENT);
                    break;
            }
        }
        ok = sqlite3_step(statement) == SQLITE_DONE;
    }
    if (ok && Execute(_db, "COMMIT")) return Data::Status::Ok();
    // The message is taken before the rollback, which would replace it with its own outcome.
    // Rolling back leaves the table as it was before the transaction, so a commit is written whole
    // or not at all.
    const std::string error = Failure("cannot write the changes");
    Execute(_db, "ROLLBACK");
    return Data::Status::Fail(error);
}

Data::Status SqlitePrefsStore::BackupTo(const std::string& folder) {
    const std::string target = folder + "/prefs.sqlite";
    if (_mode == Mode::Writable) {
        // Pending changes go to the database first, as VACUUM INTO copies only what is committed
        // there. It includes what still lies in the journal, and it refuses a target file that
        // already has content.
        Data::Status committed = Commit();
        if (!committed) return committed;
        sqlite3_stmt* copy = nullptr;
        // The target is bound, never spliced into the statement.
        bool ok = sqlite3_prepare_v2(_db, "VACUUM INTO ?1", -1, &copy, nullptr) == SQLITE_OK &&
                  sqlite3_bind_text(copy, 1, target.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                  sqlite3_step(copy) == SQLITE_DONE;
        sqlite3_finalize(copy);
        return ok ? Data::Status::Ok() : Data::Status::Fail(Failure("cannot be copied to " + target));
    }
    // Not open for writing: the file as it lies, with its journal.
    for (const char* suffix : {"", "-wal"}) {
        const std::string from = _path + suffix;
        if (Data::FileSystem::Exists(from) != Data::FileSystem::Presence::Present) continue;
        auto bytes = Data::FileSystem::ReadFile(from);
        if (!bytes) return Data::Status::Fail(bytes.Error());
        Data::Status written = Data::FileSystem::WriteFileAtomic(target + suffix, bytes.Value());
        if (!written) return written;
    }
    return Data::Status::Ok();
}

Data::Result<std::map<std::string, PrefsStore::Value>> SqlitePrefsStore::ReadFile(const std::string& path) {
    using Outcome = Data::Result<std::map<std::string, Value>>;
    if (const std::optional<std::string> odd = NotAFile(path))
        return Outcome::Fail("preference store " + path + ": is " + *odd + ", not a database file");
    if (Data::FileSystem::Exists(path) != Data::FileSystem::Presence::Present)
        return Outcome::Fail("preference store " + path + ": is missing");
    // Serves only to hold the connection and to name the path in errors. Rows go to the local map,
    // not through Load or Put, so it has no changes to write, and its destructor closes the
    // connection on the early returns.
    SqlitePrefsStore reader(path);
    if (sqlite3_open_v2(path.c_str(), &reader._db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return Outcome::Fail(reader.Failure("cannot be opened"));
    sqlite3_busy_timeout(reader._db, 200);
    std::map<std::string, Value> values;
    const int step = reader.ReadValues(reader._db, "SELECT key, kind, value FROM prefs",
                                       [&](std::string key, Value value) { values.emplace(std::move(key), value); });
    if (step != SQLITE_DONE) return Outcome::Fail(reader.Failure("cannot be read"));
    reader.Close();
    return Outcome::Ok(std::move(values));
}

void SqlitePrefsStore::Close() {
    // Statements go first, since sqlite3_close refuses a connection that still has some.
    // Finalizing null does nothing and the pointers are cleared, so Close can be called again, as
    // the destructor does after Open.
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = _delete = nullptr;
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

// The commit has to happen here: once this destructor ends, Persist of this class can no longer be
// reached from the base. A failure that was already reported is not logged a second time.
SqlitePrefsStore::~SqlitePrefsStore() {
    // Whatever the last frame changed is written before the database closes.
    Data::Status status = Commit();
    if (!status && status.Error() != ReportedFailure()) Log::Error(status.Error());
    Close();
}

}  // namespace Platform
