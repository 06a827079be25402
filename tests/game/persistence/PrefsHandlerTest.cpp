#include "game/persistence/BoolPrefsHandler.hpp"
#include "game/persistence/IntPrefsHandler.hpp"
#include "game/persistence/PPGenericStorage.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace Morlun::GameData::PPSave;
using Platform::PrefsStore;

namespace {

struct TimerRecord {
    int sessions = 0;
    float seconds = 0.0f;
    // Orders by sessions and looks at seconds just to break a tie: {1, 9.0} against {2, 0.0} gives
    // -1.
    int CompareTo(const TimerRecord& other) const {
        if (sessions != other.sessions) return sessions < other.sessions ? -1 : 1;
        return seconds == other.seconds ? 0 : (seconds < other.seconds ? -1 : 1);
    }
};
// Keys missing from the JSON take the values of a default-constructed record.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TimerRecord, sessions, seconds)

class PrefsHandlerTest : public ::testing::Test {
protected:
    PrefsStore& Store() { return PrefsStore::Current(); }
    Platform::Testing::TestWorld world;
};

TEST_F(PrefsHandlerTest, ConstructionWritesTheKeyAndEqualValuesAreNotWritten) {
    IntPrefsHandler tutorial("TutorialProgress", 0);
    EXPECT_TRUE(Store().HasKey("TutorialProgress"));
    EXPECT_EQ(tutorial.TypeCode(), 0);

    int broadcasts = 0;
    auto handle = IntPrefsHandler::OnCheckUpdateValue.Add([&](const std::string&, const int&) { ++broadcasts; });
    // Flushes what construction queued, so the pending count starts at zero and a write by the
    // next call would show.
    Store().Commit();
    tutorial.Value(0);
    EXPECT_EQ(Store().PendingCount(), 0u);
    EXPECT_EQ(broadcasts, 0);
    tutorial.Value(3);
    EXPECT_EQ(Store().GetInt("TutorialProgress"), 3);
    EXPECT_EQ(broadcasts, 1);
    // The event belongs to the class and the callback refers to a local counter, so it has to be
    // removed before the test returns.
    IntPrefsHandler::OnCheckUpdateValue.Remove(handle);
}

TEST_F(PrefsHandlerTest, HandlersOfOneKeyAndTypeFollowEachOther) {
    IntPrefsHandler first("WoodCount", 0);
    IntPrefsHandler second("WoodCount", 0);
    BoolPrefsHandler other("WoodCount", false);
    first.Value(5);
    EXPECT_EQ(second.Value(), 5);
    EXPECT_FALSE(other.Value());  // another type does not hear it
    Store().SetInt("WoodCount", 9);
    EXPECT_EQ(second.Value(), 5);  // the value in memory is not re-read
}

TEST_F(PrefsHandlerTest, ClearAndClearAllResetToDefaultsAndRemoveKeys) {
    // Seeded without a handler, so ClearAll must leave it alone.
    Store().SetInt("MoneyCount", 40);
    IntPrefsHandler wood("WoodCount", 0);
    BoolPrefsHandler ads("EnableAds", true);
    int cleared = 0;
    ads.OnClear.Add([&] { ++cleared; });
    wood.Value(12);
    ads.Value(false);

    wood.Clear();
    EXPECT_EQ(wood.Value(), 0);
    EXPECT_FALSE(Store().HasKey("WoodCount"));

    BasePrefsHandler::ClearAll();
    EXPECT_TRUE(ads.Value());
    EXPECT_FALSE(Store().HasKey("EnableAds"));
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(Store().GetInt("MoneyCount"), 40);
    // With the key gone, the false stored earlier no longer counts and the default is taken.
    BoolPrefsHandler later("EnableAds", true);
    EXPECT_TRUE(later.Value());
}

TEST_F(PrefsHandlerTest, ClearAllClearsInTheOrderTheHandlersWereCreated) {
    // Two handlers of one key with different defaults: the one cleared last decides what both
    // hold, and the key ends absent.
    IntPrefsHandler first("RockCount", 1);
    IntPrefsHandler second("RockCount", 2);
    EXPECT_EQ(second.Value(), 1);  // the stored value, written by the first
    // Clearing first brings back 1, then clearing second sets 2, which reaches first as well; the
    // reverse order would end at 1.
    BasePrefsHandler::ClearAll();
    EXPECT_EQ(first.Value(), 2);
    EXPECT_EQ(second.Value(), 2);
    EXPECT_FALSE(Store().HasKey("RockCount"));
}

TEST_F(PrefsHandlerTest, StoredValuesAreReadUnlessOldDataIsIgnored) {
    Store().SetInt("TutorialProgress", 7);
    Store().SetInt("IAP.IsFirstStart", 2);
    EXPECT_EQ(IntPrefsHandler("TutorialProgress", 0).Value(), 7);
    EXPECT_FALSE(BoolPrefsHandler("IAP.IsFirstStart", true).Value());  // only 1 is true

    // Handlers constructed from here on overwrite: the stored 7 gives way to the default 0, in
    // memory and in the store.
    BasePrefsHandler::DontLoadOldData();
    EXPECT_TRUE(world.HasLine(Platform::LogLevel::Error, "DONT LOAD OLD DATA"));
    IntPrefsHandler fresh("TutorialProgress", 0);
    EXPECT_EQ(fresh.Value(), 0);
    EXPECT_EQ(Store().GetInt("TutorialProgress"), 0);
}

TEST_F(PrefsHandlerTest, RecordsAreStoredAsJsonObjects) {
    auto defaults = std::make_shared<TimerRecord>();
    PPGenericStorage<TimerRecord> timer("AnalitycTimer", defaults);
    // The JSON library sorts keys by name, so seconds precedes sessions although the struct
    // declares them the other way round.
    EXPECT_EQ(Store().GetString("AnalitycTimer"), R"({"seconds":0.0,"sessions":0})");
    EXPECT_EQ(timer.TypeCode(), -1);

    timer.Value()->sessions = 2;  // changed in place, then saved by its owner
    timer.Save();
    // This handler gets its own default object, so the 2 can have reached it through the store
    // alone.
    PPGenericStorage<TimerRecord> again("AnalitycTimer", std::make_shared<TimerRecord>());
    EXPECT_EQ(again.Value()->sessions, 2);

    // Text that is not the record is reported and kept; the handler runs on the default.
    Store().SetString("Broken", "{not json");
    auto fallback = std::make_shared<TimerRecord>();
    PPGenericStorage<TimerRecord> broken("Broken", fallback);
    // Compares pointers: the handler must hold the very object passed in, not an equal copy.
    EXPECT_EQ(broken.Value(), fallback);
    EXPECT_EQ(Store().GetString("Broken"), "{not json");
    EXPECT_TRUE(
        world.HasLineContaining(Platform::LogLevel::Error, "preference Broken does not hold a readable record"));
}

TEST_F(PrefsHandlerTest, UnreadableRecordTextIsReportedOnOneLine) {
    // Whatever the stored text holds (line breaks, bytes that are not UTF-8, a great length), the
    // report is one line, and the text stays in the store as it was.
    const std::string texts[] = {"{\"seconds\":\n1", std::string("{\xff\xfe\r\n", 5), "[" + std::string(5000, '1')};
    for (const std::string& text : texts) {
        world.ClearLogs();
        Store().SetString("Broken", text);
        PPGenericStorage<TimerRecord> broken("Broken", std::make_shared<TimerRecord>());
        const auto errors = world.Lines(Platform::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].find_first_of("\r\n"), std::string::npos) << errors[0];
        EXPECT_LT(errors[0].size(), 400u);
        EXPECT_EQ(Store().GetString("Broken"), text);
    }
}

}  // namespace
