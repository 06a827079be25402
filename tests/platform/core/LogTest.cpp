/*
 * Installs a sink that records lines, logs from the test's thread and a worker, and checks count,
 * order and level.
 */
#include "platform/core/Log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Platform::Log;
using Platform::LogLevel;

TEST(Log, SinkReceivesEveryLineWithItsLevelAlsoFromOtherThreads) {
    std::vector<std::pair<LogLevel, std::string>> lines;
    auto previous =
        Log::SetSink([&](LogLevel level, std::string_view text) { lines.emplace_back(level, std::string(text)); });
    Log::Info("one");
    Log::Warning("two");
#ifndef __EMSCRIPTEN__
    std::thread worker([] {
        for (int i = 0; i < 100; ++i) Log::Error("three");
    });
    // The join must come before the sink is replaced and lines is read, because the worker's calls
    // write to that vector.
    worker.join();
#else
    for (int i = 0; i < 100; ++i) Log::Error("three");
#endif
    Log::SetSink(previous);
    // One Info, one Warning and 100 Errors.
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_EQ(lines[0], std::make_pair(LogLevel::Info, std::string("one")));
    EXPECT_EQ(lines[1], std::make_pair(LogLevel::Warning, std::string("two")));
    EXPECT_EQ(lines[101], std::make_pair(LogLevel::Error, std::string("three")));
}

}  // namespace
