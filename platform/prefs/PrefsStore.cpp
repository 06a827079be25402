#include "platform/prefs/PrefsStore.hpp"

#if defined(__EMSCRIPTEN__)
#include "platform/prefs/LocalStoragePrefsStore.hpp"
#endif

#include "platform/core/Log.hpp"

#if !defined(__EMSCRIPTEN__)
#include "platform/prefs/SqlitePrefsStore.hpp"
#endif

namespace Platform {

namespace {

// What a run gets when no store could be opened at all: values live in memory, and every commit
// fails with the reason, so the run is told its changes are not kept.
class UnkeptPrefsStore : public PrefsStore {
public:
    explicit UnkeptPrefsStore(std::string why) : _why(std::move(why)) { MarkReported(_why); }
    // There is no file to copy.
    Data::Status BackupTo(const std::string&) override { return Data::Status::Ok(); }

protected:
    Data::Status Persist(bool, const Changes&) override { return Data::Status::Fail(_why); }

private:
    std::string _why;
};

}  // namespace

PrefsStore::~PrefsStore() {
    // The engine is set only by AttachTo, so a store that was never attached has no handler to
    // remove.
    if (_engine) _engine->RemovePhaseHandler(_phase);
}

int32_t PrefsStore::GetInt(const std::string& key, int32_t defaultValue) const {
    auto found = _values.find(key);
    // A value of another kind counts as missing: a key last set with SetFloat gives the default
    // here, with no conversion.
    return found != _values.end() && found->second.kind == Value::Kind::Int ? found->second.intValue : defaultValue;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    auto found = _values.find(key);
    return found != _values.end() && found->second.kind == Value::Kind::Float ? found->second.floatValue : defaultValue;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto found = _values.find(key);
    return found != _values.end() && found->second.kind == Value::Kind::String ? found->second.text : defaultValue;
}

void PrefsStore::Put(const std::string& key, Value value) {
    // Copied into the pending set first, because the next line moves the value away. Several
    // writes to one key in a frame leave only the last to be stored.
    _pending[key] = value;
    _values[key] = std::move(value);
}

void PrefsStore::SetInt(const std::string& key, int32_t value) {
    Value stored;
    stored.kind = Value::Kind::Int;
    stored.intValue = value;
    Put(key, std::move(stored));
}

void PrefsStore::SetFloat(const std::string& key, float value) {
    Value stored;
    stored.kind = Value::Kind::Float;
    stored.floatValue = value;
    Put(key, std::move(stored));
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    Value stored;
    stored.kind = Value::Kind::String;
    stored.text = value;
    Put(key, std::move(stored));
}

void PrefsStore::DeleteKey(const std::string& key) {
    _values.erase(key);
    // The empty optional tells Persist to remove the stored entry; merely dropping the key from
    // the pending set would let the old value return at the next start.
    _pending[key] = std::nullopt;
}

void PrefsStore::DeleteAll() {
    _values.clear();
    // Earlier changes are pointless once everything goes. Values set after this call collect in
    // the pending set again and are written after the wipe.
    _pending.clear();
    _deleteAll = true;
}

void PrefsStore::WhenDurable(std::function<void()> action) {
    _whenDurable.push_back(std::move(action));
}

Data::Status PrefsStore::Commit() {
    Data::Status status = Data::Status::Ok();
    if (!_pending.empty() || _deleteAll) {
        status = Persist(_deleteAll, _pending);
        if (!status) return status;
        _pending.clear();
        _deleteAll = false;
    }
    // An action may write again and ask to wait for that write: it waits for the next commit.
    std::vector<std::function<void()>> durable;
    durable.swap(_whenDurable);
    for (auto& action : durable) action();
    return status;
}

void PrefsStore::AttachTo(Engine& engine) {
    _engine = &engine;
    // A store that cannot be written fails every frame: say so once per kind of failure, and
    // once more when its changes have been written after all.
    auto commit = [this] {
        Data::Status status = Commit();
        if (!status) {
            if (status.Error() != _reportedFailure) Log::Error(status.Error());
            _reportedFailure = status.Error();
            if (status.Error() != _toldFailure) {
                // A new failure after a success (or a first one) counts; the same store failing
                // again on the next frames does not.
                if (_toldFailure.empty()) ++_failedCommits;
                _toldFailure = status.Error();
                if (OnCommitFailed) OnCommitFailed(status.Error());
            }
        } else if (!_reportedFailure.empty() || !_toldFailure.empty()) {
            Log::Info("the preference store could be written again; the changes kept meanwhile were written");
            _reportedFailure.clear();
            _toldFailure.clear();
        }
    };
    _phase = engine.AddPhaseHandler(FramePhase::EndOfFrame, commit);
    engine.AddShutdownHandler(commit);
}

PrefsStore& PrefsStore::Current() {
    Engine& engine = Engine::Current();
    // The fallback store becomes the engine's service, so later calls find the same one and its
    // values.
    if (PrefsStore* store = engine.FindService<PrefsStore>()) return *store;
    // Nothing installed (a test, a tool): keep values for the process only.
    return engine.SetService<PrefsStore>(std::make_unique<MemoryPrefsStore>());
}

PrefsStore& PrefsStore::Install(Engine& engine, const std::string& dataFolder) {
    std::unique_ptr<PrefsStore> store;
#if !defined(__EMSCRIPTEN__)
    auto opened = SqlitePrefsStore::Open(dataFolder + "/prefs.sqlite");
    if (opened) {
        store = std::move(opened).Value();
    } else {
        const std::string why = opened.Error() + "; preferences are kept in memory for this run";
        Log::Error(why);
        store = std::make_unique<UnkeptPrefsStore>(why);
    }
#else
    // The browser keeps the values in its own storage, not in the data folder. Outside a page (the
    // unit tests under node) there is none: the values live in memory, as a store without a data
    // folder's does natively.
    (void)dataFolder;
    auto opened = LocalStoragePrefsStore::Open();
    if (!opened && !LocalStoragePrefsStore::InPage()) {
        store = std::make_unique<MemoryPrefsStore>();
    } else if (opened) {
        store = std::move(opened).Value();
    } else {
        const std::string why = opened.Error() + "; preferences are kept in memory for this run";
        Log::Error(why);
        store = std::make_unique<UnkeptPrefsStore>(why);
    }
#endif
    PrefsStore& installed = engine.SetService<PrefsStore>(std::move(store));
    installed.AttachTo(engine);
    return installed;
}

}  // namespace Platform
