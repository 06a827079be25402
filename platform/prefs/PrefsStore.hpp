#pragma once

#include "platform/data/Result.hpp"
#include "platform/scene/Engine.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// The key-value preference store: integers, floats and texts by key. A write is visible to reads
// at once; Commit makes the writes since the last commit durable together (the engine commits at
// the end of every frame and on exit). Reading a key as another kind than it was written gives
// the default, as with the engine store the game was made for.
//
// The values live in memory; subclasses decide where Commit puts them (SQLite natively, the
// browser's storage in the web build, nowhere for tests).
class PrefsStore : public EngineService {
public:
    bool HasKey(const std::string& key) const { return _values.count(key) != 0; }
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the pending changes; on failure they stay pending for the next commit.
    Data::Status Commit();
    size_t PendingCount() const { return _pending.size() + (_deleteAll ? 1 : 0); }

    // Runs `action` once everything written so far is durable: after the next commit that
    // succeeds (never inside this call). A store that never manages to commit never runs it, so
    // what waits for it (a purchase to be confirmed) waits for the next start.
    void WhenDurable(std::function<void()> action);

    // Commits of attached stores that failed in this process, counted once per failure until a
    // commit succeeds again (a store that stays locked fails every frame), so a headless run can
    // end with a failing status as it does for a failed save.
    static int FailedCommits() { return _failedCommits.load(); }
    // Told, once per failure as above, the line naming what could not be written (the window
    // shows it on screen).
    static inline std::function<void(const std::string&)> OnCommitFailed;

    // Set when the store had to be started again because its file was damaged: what could be
    // read was kept, the rest is lost. Values that can be rebuilt from elsewhere (purchases from
    // the store's receipts) should be.
    bool RecoveredFromDamage() const { return _recoveredFromDamage; }

    // Writes a copy of what is stored (after committing the pending changes) into `folder`, for a
    // backup before the stored values are wiped. A store with no file of its own copies nothing.
    virtual Data::Status BackupTo(const std::string& folder) {
        (void)folder;
        return Commit();
    }

    // Commits at the end of every frame and before exit. Call once, after installing.
    void AttachTo(Engine& engine);

    // The current engine's store (a MemoryPrefsStore if none was installed).
    static PrefsStore& Current();

    // Installs the store the platform keeps in `dataFolder` ("prefs.sqlite" natively), attached to
    // the engine's frame. When it cannot be opened the error is logged with its path and the run
    // goes on with values kept in memory only, so nothing on disk is touched.
    static PrefsStore& Install(Engine& engine, const std::string& dataFolder);

    struct Value {
        enum class Kind : uint8_t { Int = 0, Float = 1, String = 2 } kind = Kind::Int;
        int32_t intValue = 0;
        float floatValue = 0.0f;
        std::string text;
    };

    // Every value as it reads now, by key (a village's export, a backup in the browser).
    const std::map<std::string, Value>& AllValues() const { return _values; }

    ~PrefsStore() override;

protected:
    using Changes = std::map<std::string, std::optional<Value>>;  // nullopt: deleted
    // Persists `changes`, after clearing everything first when `deleteAll`.
    virtual Data::Status Persist(bool deleteAll, const Changes& changes) = 0;
    // For a subclass that has already said why its commits will fail: the same failure is then
    // not logged again by the end-of-frame commit.
    void MarkReported(const std::string& failure) { _reportedFailure = failure; }
    const std::string& ReportedFailure() const { return _reportedFailure; }
    // For subclasses that load what is stored when they open.
    void Load(const std::string& key, Value value) { _values[key] = std::move(value); }
    // For a subclass that started a new file: `value` (read from the old one) is written to it
    // with the next commit.
    void Carry(const std::string& key, Value value) { Put(key, std::move(value)); }
    void MarkRecoveredFromDamage() { _recoveredFromDamage = true; }

private:
    void Put(const std::string& key, Value value);

    std::map<std::string, Value> _values;
    Changes _pending;
    bool _deleteAll = false;
    Engine* _engine = nullptr;
    Engine::PhaseHandlerId _phase = 0;
    std::string _reportedFailure;  // the commit failure last logged, until a commit succeeds
    std::string _toldFailure;      // the one last counted and told, until a commit succeeds
    bool _recoveredFromDamage = false;
    std::vector<std::function<void()>> _whenDurable;
    static inline std::atomic<int> _failedCommits{0};
};

// A store that keeps nothing beyond the process: for tests and headless runs that must not touch
// the player's data.
class MemoryPrefsStore : public PrefsStore {
protected:
    Data::Status Persist(bool, const Changes&) override { return Data::Status::Ok(); }
};

}  // namespace Platform
