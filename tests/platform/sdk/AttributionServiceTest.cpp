/*
 * Checks that tracked attribution events reach a log file as JSON lines, and how their times are
 * written. The file tests build a TestWorld, put something at the log's path, track an event
 * through the current service, then wait for the background writer before looking at the disk or
 * the captured log. The time test calls the formatter directly and needs no world.
 */
#include "platform/sdk/AttributionService.hpp"

#include "platform/data/BackgroundWriter.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace Platform::Sdk;
using Platform::Testing::TestWorld;

// A file that cannot be opened yields an empty string, so the caller's comparison fails.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An event is appended as one line after whatever earlier runs logged, its parameters in the
// order they were added, at the engine's UTC time.
TEST(AttributionServiceTest, AnEventIsAppendedAsOneLineAfterWhatWasLoggedBefore) {
    TestWorld world;
    const std::string path = LocalAttributionService::FilePath(world.GetEngine());
    // The temporary stream dies at the end of this statement, which flushes and closes the file
    // before the event is tracked.
    std::ofstream(path, std::ios::binary) << "{\"name\":\"earlier\"}\n";
    AttributionEvent event("abc123", "progress");
    event.AddCallbackParameter("level", "3");
    event.AddCallbackParameter("place", "Tower");
    AttributionService::Current().TrackEvent(event);
    Platform::Data::BackgroundWriter::Current().WaitAll();
    const std::string time = LocalAttributionService::UtcText(world.GetEngine().GetClock().UtcNow());
    EXPECT_EQ(ReadText(path),
              "{\"name\":\"earlier\"}\n"
              "{\"name\":\"progress\",\"token\":\"abc123\",\"parameters\":{\"level\":\"3\",\"place\":"
              "\"Tower\"},\"time\":\"" +
                  time + "\"}\n");
    EXPECT_TRUE(world.Lines(Platform::LogLevel::Error).empty());
}

TEST(AttributionServiceTest, AFileThatCannotBeOpenedIsNamedInTheLog) {
    TestWorld world;
    const std::string path = LocalAttributionService::FilePath(world.GetEngine());
    // A directory standing at the log's path makes opening it for appending fail.
    std::filesystem::create_directories(path);
    AttributionService::Current().TrackEvent(AttributionEvent("abc123", "progress"));
    Platform::Data::BackgroundWriter::Current().WaitAll();
    EXPECT_TRUE(world.HasLine(Platform::LogLevel::Error, "analytics: " + path + " cannot be opened for appending"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// UTC whatever the machine's time zone, to the second.
TEST(AttributionServiceTest, TimesAreWrittenInUtcToTheSecond) {
    const auto newYear = std::chrono::system_clock::time_point(std::chrono::seconds(1767225600));
    // The fraction is dropped, not rounded: 999 ms past midnight still prints second 00.
    EXPECT_EQ(LocalAttributionService::UtcText(newYear + std::chrono::milliseconds(999)), "2026-01-01T00:00:00Z");
    EXPECT_EQ(LocalAttributionService::UtcText(newYear - std::chrono::seconds(1)), "2025-12-31T23:59:59Z");
}

}  // namespace
