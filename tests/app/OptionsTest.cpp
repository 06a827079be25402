/*
 * Runs made-up command lines through App::ParseOptions and checks what comes back: the outcome,
 * the exit code, the filled options and the text written to stderr. The parsing tests go through
 * one helper, which builds the argument array and captures stderr, so bad input can be checked
 * down to the exact wording. A separate test fills options by hand to check the pacing rule,
 * without parsing anything.
 */
#include "app/Options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
    App::ParseOutcome outcome;
    int exitCode;
    App::Options options;
    std::string err;
};

// The argv pointers lead into the strings held by words, so words must not grow or be changed
// between the loop and the call. The program name goes in first, as in a real command line, and
// callers pass just what follows it.
Parsed Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "quillstead");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    // The exit code starts at -1, so a test that expects 0 or 2 passes only if the parser really
    // set it.
    Parsed p{App::ParseOutcome::Run, -1, {}, {}};
    testing::internal::CaptureStderr();
    p.outcome = App::ParseOptions(static_cast<int>(argv.size()), argv.data(), p.options, p.exitCode);
    p.err = testing::internal::GetCapturedStderr();
    return p;
}

TEST(Options, ReadsEveryOption) {
    Parsed p =
        Parse({"--headless", "--seconds", "2.5", "--seed", "7", "--data-dir", "/tmp/x", "--build", "Axe,Tower,Axe"});
    ASSERT_EQ(p.outcome, App::ParseOutcome::Run);
    EXPECT_TRUE(p.options.headless);
    EXPECT_DOUBLE_EQ(*p.options.seconds, 2.5);
    EXPECT_EQ(p.options.seed, 7u);
    EXPECT_TRUE(p.options.seedGiven);
    EXPECT_EQ(p.options.dataDir, "/tmp/x");
    // Order and repeats are kept: the second Axe is a second entry, not a duplicate to drop.
    EXPECT_EQ(p.options.build, (std::vector<std::string>{"Axe", "Tower", "Axe"}));
    Parsed save = Parse({"save", "dump", "f.dat"});
    EXPECT_EQ(save.outcome, App::ParseOutcome::Run);
    // The word save itself is not stored; the list starts at the subcommand.
    EXPECT_EQ(save.options.saveCommand, (std::vector<std::string>{"dump", "f.dat"}));
}

TEST(Options, BadArgumentsGiveOneLineNamingThemThenTheUsageAndExitTwo) {
    struct Case {
        std::vector<std::string> words;
        std::string firstLine;
    } cases[] = {
        {{"--seconds", "-1"}, "quillstead: --seconds: expected a number of seconds from 0 to 10000000, got -1"},
        {{"--seed", "-3"}, "quillstead: --seed: expected a whole number from 0, got -3"},
        {{"--scene", "/no/such/scene.json"}, "quillstead: --scene: no such file: /no/such/scene.json"},
        {{"--screenshot", "a.png"}, "quillstead: --screenshot: needs --seconds S (the moment of the frame to write)"},
        {{"--headless", "--screenshot", "a.png", "--seconds", "1"},
         "quillstead: --screenshot: draws a window's frame, so it cannot be used with --headless"},
        {{"save"}, "quillstead: save: expected 'dump FILE', 'write CLASS OUT', 'export FILE' or 'import FILE'"},
        {{"--data-dir", ""}, "quillstead: --data-dir: expected a folder, got an empty name"},
        {{"--build", "Tower,,Axe"}, "quillstead: --build: an empty building name in \"Tower,,Axe\""},
        // Control characters in an argument are shown escaped: the message stays one line.
        {{"--scene", "/no/such\nscene\x01.json"}, "quillstead: --scene: no such file: /no/such\\nscene\\x01.json"},
        // A name the system refuses is a bad argument too, with the system's reason.
        {{"--scene", std::string(5000, 'x')},
         "quillstead: --scene: cannot use " + std::string(5000, 'x') + ": File name too long"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.words);
        EXPECT_EQ(p.outcome, App::ParseOutcome::Exit);
        EXPECT_EQ(p.exitCode, 2);
        // The message must end at the first newline, and all that follows must equal the usage
        // text. With no newline at all, find gives npos and npos + 1 wraps to 0, so the next check
        // would compare the whole output with the usage.
        EXPECT_EQ(p.err.substr(0, p.err.find('\n')), c.firstLine);
        EXPECT_EQ(p.err.substr(p.err.find('\n') + 1), App::UsageText());
    }
    for (auto words : std::vector<std::vector<std::string>>{{"--bogus"}, {"--seconds", "soon"}}) {
        Parsed p = Parse(words);
        EXPECT_EQ(p.exitCode, 2) << words[0];
        // rfind with position 0 can match at the very start only, so this is a prefix test.
        EXPECT_EQ(p.err.rfind("quillstead: ", 0), 0u) << p.err;
    }
}

TEST(Options, OnlyAWatchedWindowIsPacedToRealTime) {
    App::Options screenshot;
    screenshot.screenshot = "frame.png";
    screenshot.seconds = 5;
    App::Options timed;
    timed.seconds = 5;
    // A screenshot turns pacing off even though a time limit is set too; the time limit alone, in
    // the next check, does not.
    EXPECT_FALSE(App::PacedToRealTime(screenshot, true));
    EXPECT_TRUE(App::PacedToRealTime(timed, true));
    EXPECT_TRUE(App::PacedToRealTime(App::Options{}, true));
    EXPECT_FALSE(App::PacedToRealTime(timed, false));
}

TEST(Options, HelpAndVersionExitZero) {
    testing::internal::CaptureStdout();
    Parsed help = Parse({"--help"});
    // Take the captured text before the next CaptureStdout, since a stream can have one capture at
    // a time. Parse captures stderr, so the two do not clash.
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(out.find("--data-dir"), std::string::npos);
    testing::internal::CaptureStdout();
    Parsed version = Parse({"--version"});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(App::Version()) + "\n");
    EXPECT_EQ(version.exitCode, 0);
}

}  // namespace
