#include "platform/prefs/SqlitePrefsStore.hpp"

#include "platform/core/Log.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/scene/Engine.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using Platform::SqlitePrefsStore;

namespace {

class SqlitePrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qs-prefs-XXXXXX";
        folder = mkdtemp(pattern);
        path = folder + "/prefs.sqlite";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string folder, path;
    Platform::Testing::LogCapture log;
};

TEST_F(SqlitePrefsStoreTest, ValuesAreVisibleAtOnceAndSurviveAReopenAfterTheCommit) {
    {
        auto store = SqlitePrefsStore::Open(path);
        ASSERT_TRUE(store) << store.Error();
        auto& prefs = *store.Value();
        prefs.SetInt("WoodCount", 12);
        prefs.SetFloat("Volume", 0.25f);
        prefs.SetString("AnalitycTimer", "{\"sessions\":1}");
        prefs.SetInt("Gone", 1);
        prefs.DeleteKey("Gone");
        EXPECT_EQ(prefs.GetInt("WoodCount"), 12);
        EXPECT_EQ(prefs.GetInt("Volume", -1), -1);  // a float key read as an int gives the default
        ASSERT_TRUE(prefs.Commit());
        EXPECT_EQ(prefs.PendingCount(), 0u);
    }
    auto reopened = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(reopened) << reopened.Error();
    EXPECT_EQ(reopened.Value()->GetInt("WoodCount"), 12);
    EXPECT_EQ(reopened.Value()->GetFloat("Volume"), 0.25f);
    EXPECT_EQ(reopened.Value()->GetString("AnalitycTimer"), "{\"sessions\":1}");
    EXPECT_FALSE(reopened.Value()->HasKey("Gone"));
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(SqlitePrefsStoreTest, ADamagedDatabaseIsReportedAndKeptAside) {
    std::ofstream(path) << "this is not a database, but it may be somebody's data";
    auto store = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(store) << store.Error();
    const std::vector<std::string> errors = log.Texts();
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_NE(log.Texts()[0].find("preference store " + path), std::string::npos) << log.Texts()[0];
    EXPECT_NE(log.Texts()[0].find("kept as " + path + ".damaged"), std::string::npos) << log.Texts()[0];
    std::ifstream aside(path + ".damaged");
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "this is not a database, but it may be somebody's data");
    EXPECT_FALSE(store.Value()->HasKey("anything"));
}

TEST_F(SqlitePrefsStoreTest, AStoreThatCannotBeOpenedIsAnErrorNamingThePath) {
    auto store = SqlitePrefsStore::Open(folder + "/missing/folder/prefs.sqlite");
    ASSERT_FALSE(store);
    EXPECT_NE(store.Error().find(folder + "/missing/folder/prefs.sqlite"), std::string::npos) << store.Error();
}

// What an existing store held, written in the given journal mode.
void MakeStore(const std::string& path, const char* journalMode) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string sql =
        std::string("PRAGMA journal_mode=") + journalMode +
        "; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
        "WITHOUT ROWID; INSERT INTO prefs VALUES ('MoneyCount', 0, 640), ('TutorialProgress', 0, 7)";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A store that opens but cannot be written (another program holds its write lock) is kept and
// read; the game's changes wait in memory, failing commits do not lose them, and they reach the
// file once writing works again.
TEST_F(SqlitePrefsStoreTest, AStoreLockedForWritingIsReadAndWrittenLater) {
    MakeStore(path, "wal");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    auto store = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(store) << store.Error();
    auto& prefs = *store.Value();
    EXPECT_EQ(prefs.GetInt("MoneyCount"), 640);
    prefs.SetInt("MoneyCount", 700);
    EXPECT_FALSE(prefs.Commit());
    EXPECT_FALSE(prefs.Commit());
    EXPECT_EQ(prefs.PendingCount(), 1u);
    EXPECT_EQ(Platform::Data::FileSystem::Exists(path + ".damaged"), Platform::Data::FileSystem::Presence::Missing);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(prefs.Commit());
    store = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(store) << store.Error();
    EXPECT_EQ(store.Value()->GetInt("MoneyCount"), 700);
    EXPECT_EQ(store.Value()->GetInt("TutorialProgress"), 7);
}

// A store that cannot even be read just now (another program holds it exclusively) is never moved
// aside or written over: the run keeps its values in memory, says so once, and the file keeps
// the player's progress for the next start.
TEST_F(SqlitePrefsStoreTest, AStoreThatCannotBeReadNowIsLeftAsItIs) {
    MakeStore(path, "delete");
    const std::string before = Contents(path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    auto store = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(store) << store.Error();
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_NE(log.Texts()[0].find("preference store " + path), std::string::npos) << log.Texts()[0];
    EXPECT_NE(log.Texts()[0].find("left as it is"), std::string::npos) << log.Texts()[0];
    // The changes are not kept, and the commit says so rather than claim they were.
    store.Value()->SetInt("TutorialProgress", 0);
    EXPECT_FALSE(store.Value()->Commit());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.Value()->SetInt("MoneyCount", 0);
    EXPECT_FALSE(store.Value()->Commit());
    store.Value().reset();
    EXPECT_EQ(Platform::Data::FileSystem::Exists(path + ".damaged"), Platform::Data::FileSystem::Presence::Missing);
    EXPECT_EQ(Contents(path), before);
    EXPECT_EQ(log.Texts().size(), 1u);
}

// A file that can be read but not written (here made immutable, which holds even for root): its
// values are read, the game's changes wait in memory, the reason is said once, and once the file
// can be written again the changes reach it.
TEST_F(SqlitePrefsStoreTest, AReadOnlyStoreIsReadAndWrittenBackWhenItCanBe) {
    MakeStore(path, "delete");
    if (std::system(("chattr +i " + path + " 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "no chattr here";
    const int every = SqlitePrefsStore::ReopenEveryCommits;
    SqlitePrefsStore::ReopenEveryCommits = 1;
    Platform::Engine engine;
    auto opened = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(opened) << opened.Error();
    Platform::PrefsStore& prefs = engine.SetService<Platform::PrefsStore>(std::move(opened).Value());
    prefs.AttachTo(engine);
    EXPECT_EQ(prefs.GetInt("MoneyCount"), 640);
    for (int frame = 0; frame < 5; ++frame) {
        prefs.SetInt("TutorialProgress", 8 + frame);
        engine.Step(1.0 / 30.0);
    }
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_NE(log.Texts()[0].find("its values were read"), std::string::npos) << log.Texts()[0];
    EXPECT_EQ(prefs.PendingCount(), 1u);

    std::system(("chattr -i " + path).c_str());
    engine.Step(1.0 / 30.0);
    SqlitePrefsStore::ReopenEveryCommits = every;
    EXPECT_EQ(prefs.PendingCount(), 0u);
    EXPECT_EQ(Platform::Data::FileSystem::Exists(path + ".damaged"), Platform::Data::FileSystem::Presence::Missing);
    auto reopened = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(reopened) << reopened.Error();
    EXPECT_EQ(reopened.Value()->GetInt("TutorialProgress"), 12);
    EXPECT_EQ(reopened.Value()->GetInt("MoneyCount"), 640);
}

TEST_F(SqlitePrefsStoreTest, OnlyAFileThatIsNoDatabaseOrIsCorruptIsMovedAside) {
    // A database whose pages are damaged past its header.
    MakeStore(path, "delete");
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(4096 + 8);
        const std::string junk(200, '\xee');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    auto store = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(store) << store.Error();
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_NE(log.Texts()[0].find("kept as " + path + ".damaged"), std::string::npos) << log.Texts()[0];
}

// Failing commits are reported once per kind of failure, not on every frame, and once more when
// writing works again.
TEST_F(SqlitePrefsStoreTest, CommitFailuresOfTheAttachedStoreAreLoggedOncePerKind) {
    MakeStore(path, "wal");
    Platform::Engine engine;
    auto opened = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(opened) << opened.Error();
    Platform::PrefsStore& prefs = engine.SetService<Platform::PrefsStore>(std::move(opened).Value());
    prefs.AttachTo(engine);
    std::vector<std::string> told;
    Platform::PrefsStore::OnCommitFailed = [&](const std::string& line) { told.push_back(line); };
    const int failedBefore = Platform::PrefsStore::FailedCommits();
    int durable = 0;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int frame = 0; frame < 10; ++frame) {
        prefs.SetInt("WoodCount", frame);
        prefs.WhenDurable([&] { ++durable; });
        engine.Step(1.0 / 30.0);
    }
    EXPECT_EQ(log.Texts().size(), 1u);
    // Counted and told once, as one failed save would be; nothing waiting for it has run.
    EXPECT_EQ(Platform::PrefsStore::FailedCommits() - failedBefore, 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("preference store " + path), std::string::npos) << told[0];
    EXPECT_EQ(durable, 0);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    engine.Step(1.0 / 30.0);
    Platform::PrefsStore::OnCommitFailed = nullptr;
    EXPECT_EQ(prefs.PendingCount(), 0u);
    EXPECT_EQ(durable, 10);
    ASSERT_EQ(log.Texts().size(), 2u);
    EXPECT_NE(log.Texts()[1].find("written again"), std::string::npos) << log.Texts()[1];
}

// Something other than a file where the store belongs (a FIFO would block the open for ever) is
// moved aside unopened, like a damaged store, and a new store is started; one in place of its
// journal is moved aside and the store opens with its values.
TEST_F(SqlitePrefsStoreTest, AFifoOrFolderInPlaceOfTheStoreIsRefusedUnopened) {
    struct Case {
        const char* what;
        std::string at;  // "" for the store itself
        bool fifo;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"a FIFO as the store", "", true, "is a FIFO, not a database file"},
        {"a folder as the store", "", false, "is a folder, not a database file"},
        {"a FIFO as its journal", "-wal", true, "its journal " + path + "-wal is a FIFO, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        log.Clear();
        if (!c.at.empty()) MakeStore(path, "delete");
        const std::string odd = path + c.at;
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(odd.c_str(), 0600), 0);
        } else {
            std::filesystem::create_directories(odd);
        }
        auto store = SqlitePrefsStore::Open(path);
        ASSERT_TRUE(store) << store.Error();
        ASSERT_EQ(log.Texts().size(), 1u);
        EXPECT_NE(log.Texts()[0].find("preference store " + path + ": " + c.said), std::string::npos) << log.Texts()[0];
        EXPECT_NE(log.Texts()[0].find("kept as " + odd + ".damaged"), std::string::npos) << log.Texts()[0];
        struct stat kept {};
        ASSERT_EQ(::stat((odd + ".damaged").c_str(), &kept), 0);
        EXPECT_EQ(c.fifo ? S_ISFIFO(kept.st_mode) : S_ISDIR(kept.st_mode), true);
        EXPECT_EQ(store.Value()->GetInt("MoneyCount"), c.at.empty() ? 0 : 640);
        store.Value()->SetInt("WoodCount", 3);
        EXPECT_TRUE(store.Value()->Commit());
        store.Value().reset();
        EXPECT_EQ(SqlitePrefsStore::Open(path).Value()->GetInt("WoodCount"), 3);
    }
}

// A store damaged in the middle of its table: the values on the pages that can still be read are
// carried into the new store (and are durable there), and the log says which could not be read.
TEST_F(SqlitePrefsStoreTest, WhatADamagedStoreStillHoldsIsSalvaged) {
    MakeStore(path, "delete");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        const std::string filler(200, 'x');
        for (int i = 0; i < 200; ++i) {
            char key[32];
            std::snprintf(key, sizeof key, "Key%03d", i);
            const std::string sql = std::string("INSERT INTO prefs VALUES ('") + key + "', 2, '" + filler + "')";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(db);
    }
    const auto pages = std::filesystem::file_size(path) / 4096;
    ASSERT_GT(pages, 8u);
    {
        // One leaf page in the middle of the table, overwritten whole.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(pages / 2) * 4096);
        const std::string junk(4096, '\xee');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    auto store = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(store) << store.Error();
    ASSERT_EQ(log.Texts().size(), 1u);
    const std::string line = log.Texts()[0];
    EXPECT_NE(line.find("kept as " + path + ".damaged"), std::string::npos) << line;
    EXPECT_NE(line.find("could not be read"), std::string::npos) << line;
    EXPECT_TRUE(store.Value()->RecoveredFromDamage());
    store.Value().reset();

    auto reopened = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(reopened) << reopened.Error();
    Platform::PrefsStore& prefs = *reopened.Value();
    EXPECT_FALSE(prefs.RecoveredFromDamage());
    // Both ends of the table, and most of it, survive; only the damaged page's rows are gone.
    EXPECT_EQ(prefs.GetInt("MoneyCount"), 640);
    EXPECT_EQ(prefs.GetInt("TutorialProgress"), 7);
    EXPECT_EQ(prefs.GetString("Key000"), std::string(200, 'x'));
    EXPECT_EQ(prefs.GetString("Key199"), std::string(200, 'x'));
    int kept = 0;
    for (int i = 0; i < 200; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "Key%03d", i);
        kept += prefs.HasKey(key) ? 1 : 0;
    }
    EXPECT_GT(kept, 150);
    EXPECT_LT(kept, 200);
    EXPECT_NE(line.find(std::to_string(kept + 2) + " values could be read"), std::string::npos) << line;
}

}  // namespace
