#include "platform/prefs/SqlitePrefsStore.hpp"

#include "platform/core/Log.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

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
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("preference store " + path), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("kept as " + path + ".damaged"), std::string::npos) << errors[0];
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

}  // namespace
