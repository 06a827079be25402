/*
 * Tests the process-wide log: what a sink receives, which lines the quiet console shows, and what
 * reaches a file with a size limit. The sink, trace tags, verbosity, file and text hook are static
 * state shared by the whole program, so each test resets what it set, or its settings would leak
 * into the next one.
 */
#include "platform/core/Log.hpp"

#include <gtest/gtest.h>

#include <cstdio>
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
    // Joining before the lines are read makes the count certain: 2 + 100 = 102, with the worker's
    // last line at index 101.
    worker.join();
#else
    for (int i = 0; i < 100; ++i) Log::Error("three");
#endif
    // The sink refers to the local vector, so it is taken out before the first ASSERT, which
    // returns from the test when it fails.
    Log::SetSink(previous);
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_EQ(lines[0], std::make_pair(LogLevel::Info, std::string("one")));
    EXPECT_EQ(lines[1], std::make_pair(LogLevel::Warning, std::string("two")));
    EXPECT_EQ(lines[101], std::make_pair(LogLevel::Error, std::string("three")));
}

// The console without --verbose: warnings and errors, except the trace lines, which keep their
// error level (a sink still receives them as such) but are told apart by how they begin.
TEST(Log, QuietConsoleLeavesOutInformationAndTraceLinesVerboseShowsAll) {
    Log::SetTraceTags({"[ANALITYC_EVENT]: ", "Click"});
    struct Case {
        LogLevel level;
        const char* text;
        // The answer expected with verbose off; with verbose on, each case must be shown.
        bool quiet;
    };
    const Case cases[] = {
        {LogLevel::Info, "Worker 1   BOOKED IN Add:   ", false},
        {LogLevel::Warning, "Leftover temporary files: busy", true},
        {LogLevel::Error, "DATA CLEAR", true},
        {LogLevel::Error, "[ANALITYC_EVENT]: PROGRESS", false},
        {LogLevel::Error, "Click", false},
        // A tag counts only at the start of the line.
        {LogLevel::Error, "Save failed after Click", true},
    };
    for (const Case& c : cases) {
        Log::SetVerbose(false);
        EXPECT_EQ(Log::ShownOnConsole(c.level, c.text), c.quiet) << c.text;
        Log::SetVerbose(true);
        EXPECT_TRUE(Log::ShownOnConsole(c.level, c.text)) << c.text;
    }
    EXPECT_TRUE(Log::IsTrace("Click"));
    Log::SetVerbose(false);
    Log::SetTraceTags({});
}

// Flushes what is still buffered and goes back to the start, since writing left the position at
// the end. A read of 0 bytes ends the loop.
std::string ReadAll(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, n);
    return text;
}

TEST(Log, FileGetsEveryLineWithoutItsTagsUntilItsLimit) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const Log::Sink previous = Log::SetSink({});
    Log::SetRichText(nullptr, [](std::string_view text) {
        std::string plain(text);
        for (const char* tag : {"<b>", "</b>"})
            for (size_t at; (at = plain.find(tag)) != std::string::npos;) plain.erase(at, std::string_view(tag).size());
        return plain;
    });
    // Written out, the first two lines take 23 and 31 bytes, 54 together, and the third would add
    // 51 and pass 80. The fourth takes only 20 and would have come to 74, yet it is expected to be
    // missing too. The closing notice appears once and may itself run past the limit.
    Log::SetFile(file, 80);
    Log::Info("<b>Worker 1</b>: walks");  // information the quiet console leaves out
    Log::Info("second line of the file");
    Log::Info("this one no longer fits in the eighty bytes");
    Log::Info("nor this one");
    // The log lets go of the file before the test reads and closes it, so no later line can go to
    // a closed stream.
    Log::SetFile(nullptr);
    Log::SetRichText(nullptr, nullptr);
    Log::SetSink(previous);
    EXPECT_EQ(ReadAll(file),
              "[info] Worker 1: walks\n"
              "[info] second line of the file\n"
              "[warning] The log file is full: the rest of this run's lines are left out\n");
    std::fclose(file);
}

}  // namespace
