// The browser build's preference store, run under node with a stand-in for the page's
// localStorage (same interface: length, key, getItem, setItem, removeItem; setItem throws when
// the stand-in is marked full, as a browser does over its quota).
// Built by the browser build only; the guard keeps a native build that globs this folder unaffected.
#ifdef __EMSCRIPTEN__

#include "platform/prefs/LocalStoragePrefsStore.hpp"

#include "platform/core/Log.hpp"
#include "tests/support/LogCapture.hpp"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

// clang-format off
EM_JS(void, ResetFakeStorage, (), {
    const entries = new Map();
    globalThis.window = globalThis;
    globalThis.localStorage = {
        full: false,
        get length() { return entries.size; },
        key(i) { return i < entries.size ? Array.from(entries.keys())[i] : null; },
        getItem(k) { return entries.has(k) ? entries.get(k) : null; },
        setItem(k, v) {
            // Thrown before the map changes, so a refused write leaves the earlier value in place.
            // The text of this error must turn up in the status that Commit returns.
            if (this.full) throw new Error("The quota has been exceeded.");
            // Both are turned into strings, as the browser's storage does.
            entries.set(String(k), String(v));
        },
        removeItem(k) { entries.delete(k); },
    };
});
// clang-format on

// clang-format off
EM_JS(void, SetRaw, (const char* key, const char* value), {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
});
// clang-format on

// clang-format off
EM_JS(char*, GetRaw, (const char* key), {
    const value = localStorage.getItem(UTF8ToString(key));
    return value === null ? 0 : allocateUTF8(value);
});
// clang-format on

// clang-format off
EM_JS(void, SetFull, (int full), { localStorage.full = full !== 0; });
// clang-format on

std::string Raw(const std::string& key) {
    // allocateUTF8 hands over memory from malloc, so the text is copied and the buffer freed here.
    // A missing key arrives as null and becomes a marker that differs from a stored empty string.
    char* value = GetRaw(key.c_str());
    if (value == nullptr) return "<none>";
    std::string result(value);
    free(value);
    return result;
}

// A failed open is recorded as a test failure with its message and yields null.
std::unique_ptr<LocalStoragePrefsStore> OpenStore() {
    auto opened = LocalStoragePrefsStore::Open();
    EXPECT_TRUE(opened.IsOk()) << opened.Error();
    return opened.IsOk() ? std::move(opened.Value()) : nullptr;
}

class LocalStoragePrefsStoreTest : public ::testing::Test {
protected:
    // Every test starts with an empty storage that is not marked full.
    void SetUp() override { ResetFakeStorage(); }

    // Begins capturing when the fixture is built, so messages logged while a store opens are
    // included.
    Testing::LogCapture log;
};

TEST_F(LocalStoragePrefsStoreTest, ValuesComeBackWithTheirKindsInANewStore) {
    {
        // This store is gone at the end of the block, so the values read later can come from
        // nowhere but the storage.
        auto store = OpenStore();
        // The smallest int, written as a subtraction because 2147483648 does not fit an int
        // literal.
        store->SetInt("coins", -2147483647 - 1);
        // 0.1 has no exact binary form, so the exact comparison after reopening demands a stored
        // text that gives back the same float.
        store->SetFloat("volume", 0.1f);
        store->SetString("name", "Orc: Grash ü");
        store->SetString("empty", "");
        ASSERT_TRUE(store->Commit().IsOk());
    }
    EXPECT_EQ(Raw("quillstead.prefs/coins"), "i:-2147483648");
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("coins"), -2147483647 - 1);
    EXPECT_EQ(store->GetFloat("volume"), 0.1f);
    EXPECT_EQ(store->GetString("name"), "Orc: Grash ü");
    // An empty value still counts as present.
    EXPECT_TRUE(store->HasKey("empty"));
    // Read as another kind than written: the default, as before the reload.
    EXPECT_EQ(store->GetInt("volume", 7), 7);
    EXPECT_EQ(store->GetString("coins", "none"), "none");
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(LocalStoragePrefsStoreTest, DeletingTouchesOnlyTheStoresOwnEntries) {
    // Lies outside the store's prefix and must survive both kinds of deletion.
    SetRaw("other.app/coins", "99");
    auto store = OpenStore();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    ASSERT_TRUE(store->Commit().IsOk());
    store->DeleteKey("a");
    ASSERT_TRUE(store->Commit().IsOk());
    EXPECT_EQ(Raw("quillstead.prefs/a"), "<none>");
    EXPECT_EQ(Raw("quillstead.prefs/b"), "i:2");

    store->DeleteAll();
    // Set after DeleteAll but before the Commit, so one commit has to remove the old entries and
    // still keep this new one.
    store->SetInt("c", 3);
    ASSERT_TRUE(store->Commit().IsOk());
    EXPECT_EQ(Raw("quillstead.prefs/b"), "<none>");
    EXPECT_EQ(Raw("quillstead.prefs/c"), "i:3");
    EXPECT_EQ(Raw("other.app/coins"), "99");
    // A fresh store reads what was really written, not what the first one holds in memory.
    auto reopened = OpenStore();
    EXPECT_FALSE(reopened->HasKey("b"));
    EXPECT_EQ(reopened->GetInt("c"), 3);
}

TEST_F(LocalStoragePrefsStoreTest, ForeignEntriesUnderThePrefixAreReportedAndKept) {
    SetRaw("quillstead.prefs/good", "i:5");
    // In turn: no kind mark, text after the number, a number beyond the int range of 2147483647,
    // an unknown kind, and a mark with no value.
    for (const char* bad : {"12", "i:12x", "i:99999999999", "x:1", "f:"}) {
        const std::string key = std::string("quillstead.prefs/bad ") + bad;
        SetRaw(key.c_str(), bad);
    }
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("good"), 5);
    EXPECT_FALSE(store->HasKey("bad 12"));
    // One message for each bad entry and none for the good one.
    ASSERT_EQ(log.Texts().size(), 5u);
    EXPECT_EQ(log.Texts()[0],
              "The preference 'bad 12' in the browser's storage is not a stored value (\"12\"); it is left out.");
    // Opening leaves rejected entries in the storage as they were.
    EXPECT_EQ(Raw("quillstead.prefs/bad x:1"), "x:1");
}

TEST_F(LocalStoragePrefsStoreTest, ARefusedWriteStaysPendingAndNamesTheKey) {
    auto store = OpenStore();
    store->SetInt("level", 4);
    // Marked full after the store is open, so the refusal can come just from the Commit.
    SetFull(1);
    const Data::Status refused = store->Commit();
    ASSERT_FALSE(refused.IsOk());
    EXPECT_EQ(refused.Error(),
              "The preference 'level' could not be stored in the browser's storage: The quota has been exceeded.");
    EXPECT_EQ(store->GetInt("level"), 4);
    // The change stays queued, which lets the Commit below succeed without a second SetInt.
    EXPECT_EQ(store->PendingCount(), 1u);
    SetFull(0);
    ASSERT_TRUE(store->Commit().IsOk());
    EXPECT_EQ(Raw("quillstead.prefs/level"), "i:4");
}

}  // namespace
}  // namespace Platform

#endif  // __EMSCRIPTEN__
