/*
 * Checks the test support itself: log captures nest, and process-wide switches do not leak from
 * one world to the next. The world tests change a switch or load game data, then create, end or
 * restart a TestWorld and expect the defaults back. Nothing here adds the resets, so they must
 * already be registered when a world starts.
 */
#include "game/core/GameManagerState.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/persistence/SaveFileWriter.hpp"
#include "platform/core/Log.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Morlun::GameData::Loader::DataLoader;
using Morlun::GameData::Loader::SaveFileWriter;
using Platform::Log;
using Platform::LogLevel;
using Platform::Testing::LogCapture;
using Platform::Testing::TestWorld;

TEST(LogCapture, KeepsEachLineWithItsLevelAndGivesTheSinkBackWhenItGoes) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Warning("no clip named \"Boop\"");
        Log::Error("broken");
        // Whole lists are compared, so a line filed under the wrong level or captured twice fails
        // too.
        EXPECT_EQ(inner.Warnings(), std::vector<std::string>{"no clip named \"Boop\""});
        EXPECT_EQ(inner.Errors(), std::vector<std::string>{"broken"});
        EXPECT_TRUE(inner.HasLine(LogLevel::Error, "broken"));
        EXPECT_FALSE(inner.HasLine(LogLevel::Warning, "broken"));
        EXPECT_TRUE(inner.HasLineContaining(LogLevel::Warning, "Boop"));
        inner.Clear();
        EXPECT_TRUE(inner.Texts().empty());
    }
    Log::Info("after");
    // Exactly one line: what inner captured must not have reached outer as well.
    EXPECT_EQ(outer.Texts(), std::vector<std::string>{"after"});
}

// A test that stops at a failed assertion leaves whatever it switched on; the next world starts
// without it, and a world that ends takes its own switches with it.
TEST(TestWorld, StartsAndEndsWithTheGameSwitchesOff) {
    GameManagerState::IsTest = true;
    SaveFileWriter::BeforeRename = [] { return false; };
    {
        TestWorld world;
        EXPECT_FALSE(GameManagerState::IsTest);
        // Tests whether a hook is set, without calling it.
        EXPECT_FALSE(SaveFileWriter::BeforeRename);
        world.GetEngine().SetService<Platform::Data::BackgroundWriter>(
            std::make_unique<Platform::Data::DeferredBackgroundWriter>(world.GetEngine()));
        DataLoader::LoadGameData();
        // Stops here if nothing was loaded, as the last check would then pass without proving
        // anything.
        ASSERT_TRUE(DataLoader::Loaded());
        GameManagerState::IsTest = true;
    }
    EXPECT_FALSE(GameManagerState::IsTest);
    EXPECT_FALSE(DataLoader::Loaded());
}

TEST(TestWorld, ARestartStartsTheSwitchesOver) {
    TestWorld world;
    world.GetEngine().SetService<Platform::Data::BackgroundWriter>(
        std::make_unique<Platform::Data::DeferredBackgroundWriter>(world.GetEngine()));
    DataLoader::LoadGameData();
    GameManagerState::IsTest = true;
    // The world stays alive, so it is Restart that must clear both, not the destructor.
    world.Restart();
    EXPECT_FALSE(GameManagerState::IsTest);
    EXPECT_FALSE(DataLoader::Loaded());
}

}  // namespace
