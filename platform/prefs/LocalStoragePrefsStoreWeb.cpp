// The guard keeps a native build that globs this folder unaffected.
#ifdef __EMSCRIPTEN__

#include "platform/prefs/LocalStoragePrefsStore.hpp"

#include "platform/core/Log.hpp"

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Platform {
namespace {

// clang-format off
EM_JS(int, RunsInPage, (), { return typeof window !== "undefined" && typeof document !== "undefined" ? 1 : 0; });

// Each returns null (or 0) on success and a malloc'd message when the browser refused.
EM_JS(char*, StorageCheck, (), {
    try {
        // Storage may exist and still refuse writes, so only a real write shows that it is usable.
        // The probe key does not start with the default prefix, so it would not be listed as a
        // preference even if it stayed behind.
        const probe = "quillstead.probe";
        window.localStorage.setItem(probe, "1");
        window.localStorage.removeItem(probe);
        return 0;
    } catch (e) {
        // Script can throw things that are not Error objects; those have no message and are turned
        // into text themselves.
        return allocateUTF8(String(e && e.message ? e.message : e));
    }
});
// clang-format on

// Lists the keys under the prefix (with the prefix cut off) for StorageListedKey to hand out.
// clang-format off
EM_JS(int, StorageListKeys, (const char* prefix), {
    const start = UTF8ToString(prefix);
    const storage = window.localStorage;
    const keys = [];
    for (let i = 0; i < storage.length; ++i) {
        const key = storage.key(i);
        // With the prefix "quillstead.prefs/", the entry "quillstead.prefs/volume" is listed as
        // "volume"; other entries of the page are passed over. The list is kept on Module until
        // the next listing, so indexes refer to the latest call.
        if (key !== null && key.startsWith(start)) keys.push(key.substring(start.length));
    }
    Module.qsListedKeys = keys;
    return keys.length;
});
// clang-format on

// clang-format off
EM_JS(char*, StorageListedKey, (int index), { return allocateUTF8(Module.qsListedKeys[index]); });
// clang-format on

// clang-format off
EM_JS(char*, StorageGet, (const char* key), {
    const value = window.localStorage.getItem(UTF8ToString(key));
    return value === null ? 0 : allocateUTF8(value);
});
// clang-format on

// clang-format off
EM_JS(char*, StorageSet, (const char* key, const char* value), {
    try {
        // setItem throws when, for example, the storage quota is used up; the text of the
        // exception goes back to the caller instead of crossing into C++.
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        return allocateUTF8(String(e && e.message ? e.message : e));
    }
});
// clang-format on

// clang-format off
EM_JS(void, StorageRemove, (const char* key), { window.localStorage.removeItem(UTF8ToString(key)); });
// clang-format on

// clang-format off
EM_JS(void, StorageRemoveAll, (const char* prefix), {
    const start = UTF8ToString(prefix);
    const storage = window.localStorage;
    const doomed = [];
    for (let i = 0; i < storage.length; ++i) {
        const key = storage.key(i);
        // Keys are gathered first and removed afterwards, because removing one during the walk
        // would shift the indexes and skip others.
        if (key !== null && key.startsWith(start)) doomed.push(key);
    }
    doomed.forEach((key) => storage.removeItem(key));
});
// clang-format on

// The page shows the player when the values cannot be stored (web/pre.js); null clears it. Under
// node (the unit tests) there is no page and nothing is told.
// clang-format off
EM_JS(void, TellPageOfProblem, (const char* reason), {
    if (Module.qsStorageProblem) Module.qsStorageProblem("prefs", reason ? UTF8ToString(reason) : null);
});
// clang-format on

// clang-format off
EM_JS(void, TellPageNotKept, (const char* reason), {
    if (Module.qsPrefsNotKept) Module.qsPrefsNotKept(UTF8ToString(reason));
});
// clang-format on

// Whether the page was last told of a refused write (one store per page).
bool ToldOfProblem = false;

std::string Take(char* text) {
    // Takes ownership of a malloc'd string from the script side and frees it after copying. Null
    // becomes an empty string, which callers read as "no refusal" or "no entry".
    if (text == nullptr) return {};
    std::string result(text);
    std::free(text);
    return result;
}

// Writes the kind as a letter and a colon before the value, so Decode can restore the type as well
// as the content. The two must change together, or entries already stored become unreadable.
std::string Encode(const PrefsStore::Value& value) {
    using Kind = PrefsStore::Value::Kind;
    switch (value.kind) {
        case Kind::Int:
            return "i:" + std::to_string(value.intValue);
        case Kind::Float: {
            // Nine significant digits give back the same float.
            char text[32];
            // 0.1f is stored as "f:0.100000001". The longest finite result, such as
            // "f:-1.17549435e-38", is 17 characters and fits the buffer.
            std::snprintf(text, sizeof text, "f:%.9g", static_cast<double>(value.floatValue));
            return text;
        }
        case Kind::String:
            return "s:" + value.text;
    }
    return {};
}

// Reverses Encode, and returns false without touching value when the text is not in its form.
bool Decode(const std::string& stored, PrefsStore::Value& value) {
    if (stored.size() < 2 || stored[1] != ':') return false;
    const std::string body = stored.substr(2);
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    switch (stored[0]) {
        case 'i': {
            const long number = std::strtol(body.c_str(), &end, 10);
            // The whole body must be a number: "42x" leaves end at the x. An empty body leaves end
            // on the terminator and needs its own test. The range check covers platforms whose
            // long is wider than 32 bits.
            if (body.empty() || *end != '\0' || errno != 0 || number < INT32_MIN || number > INT32_MAX) return false;
            value.kind = PrefsStore::Value::Kind::Int;
            value.intValue = static_cast<int32_t>(number);
            return true;
        }
        case 'f': {
            const float number = std::strtof(body.c_str(), &end);
            if (body.empty() || *end != '\0') return false;
            value.kind = PrefsStore::Value::Kind::Float;
            value.floatValue = number;
            return true;
        }
        case 's':
            value.kind = PrefsStore::Value::Kind::String;
            // The rest is taken verbatim: "s:a:b" gives "a:b", and "s:" alone is a valid empty
            // string.
            value.text = body;
            return true;
        default:
            return false;
    }
}

}  // namespace

Data::Result<std::unique_ptr<LocalStoragePrefsStore>> LocalStoragePrefsStore::Open(const std::string& prefix) {
    using Opened = Data::Result<std::unique_ptr<LocalStoragePrefsStore>>;
    if (std::string refusal = Take(StorageCheck()); !refusal.empty()) {
        TellPageNotKept(("its storage refused the game's settings: " + refusal).c_str());
        return Opened::Fail("The preference store cannot use the browser's storage: " + refusal);
    }
    std::unique_ptr<LocalStoragePrefsStore> store(new LocalStoragePrefsStore(prefix));
    const int count = StorageListKeys(prefix.c_str());
    for (int i = 0; i < count; ++i) {
        const std::string key = Take(StorageListedKey(i));
        const std::string stored = Take(StorageGet((prefix + key).c_str()));
        Value value;
        if (Decode(stored, value))
            store->Load(key, std::move(value));
        else
            Log::Warning("The preference '" + key + "' in the browser's storage is not a stored value (\"" + stored +
                         "\"); it is left out.");
    }
    return Opened::Ok(std::move(store));
}

bool LocalStoragePrefsStore::InPage() {
    return RunsInPage() != 0;
}

Data::Status LocalStoragePrefsStore::Persist(bool deleteAll, const Changes& changes) {
    if (deleteAll) StorageRemoveAll(_prefix.c_str());
    for (const auto& [key, value] : changes) {
        const std::string entry = _prefix + key;
        if (!value) {
            StorageRemove(entry.c_str());
            continue;
        }
        if (std::string refusal = Take(StorageSet(entry.c_str(), Encode(*value).c_str())); !refusal.empty()) {
            // The browser's own words stay in the log; the player reads what it means.
            if (!ToldOfProblem)
                TellPageOfProblem(refusal.find("quota") != std::string::npos ||
                                          refusal.find("Quota") != std::string::npos
                                      ? "the browser's storage for the game's settings is full"
                                      : "the browser refused to store the game's settings");
            ToldOfProblem = true;
            return Data::Status::Fail("The preference '" + key +
                                      "' could not be stored in the browser's storage: " + refusal);
        }
    }
    if (ToldOfProblem) TellPageOfProblem(nullptr);
    ToldOfProblem = false;
    return Data::Status::Ok();
}

}  // namespace Platform

#endif  // __EMSCRIPTEN__
