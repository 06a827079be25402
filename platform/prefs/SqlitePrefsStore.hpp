#pragma once

#include "platform/prefs/PrefsStore.hpp"

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

// The native preference store: one SQLite database (WAL journal, synchronous=NORMAL), all values
// read into memory when it opens, each frame's changes written in one transaction. A crash loses
// at most the last frame's values and never leaves the database damaged.
class SqlitePrefsStore : public PrefsStore {
public:
    // Opens or creates the database at `path`. A file that is not a readable preference database
    // is moved aside to "<path>.damaged" (or "<path>.damaged-N"), reported in the error log with
    // both paths, and a new store is started; it is never overwritten. Fails (with the path and
    // SQLite's message) when no database can be opened at all.
    static Data::Result<std::unique_ptr<SqlitePrefsStore>> Open(const std::string& path);

    ~SqlitePrefsStore() override;
    const std::string& Path() const { return _path; }

protected:
    Data::Status Persist(bool deleteAll, const Changes& changes) override;

private:
    explicit SqlitePrefsStore(std::string path) : _path(std::move(path)) {}
    Data::Status OpenChecked();
    Data::Status LoadAll();
    void Close();
    std::string Failure(const std::string& what) const;

    std::string _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
};

}  // namespace Platform
