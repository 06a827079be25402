#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

// The engine log: information, warning and error channels. Lines go to the console (standard
// error; in the browser, the page's console) unless a sink is installed (tests install one to
// assert the exact lines), and to the log file when one is set. Safe to call from the save-file
// writer threads: lines are handed on one at a time under a lock.
//
// The console is quiet unless made verbose: it shows warnings and errors, but not trace lines,
// which the game writes at error level to mark what happened (a tap, an analytics event) and
// which are told apart by the text they begin with. Rich-text colour tags in a line
// (<color=#00FF00>Worker 1</color>) become colours on a terminal and are left out elsewhere,
// once the interface's rich-text reader is handed in (SetRichText); the log file has every
// line, without tags.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink; an empty sink restores the console output. Returns the old one.
    static Sink SetSink(Sink sink);

    // Every line on the console (true), or the quiet console (false, the default).
    static void SetVerbose(bool verbose);
    // The texts a trace line begins with; replaces the earlier list.
    static void SetTraceTags(std::vector<std::string> tags);
    static bool IsTrace(std::string_view message);
    // Whether the quiet or verbose console shows this line.
    static bool ShownOnConsole(LogLevel level, std::string_view message);
    // A file that receives every line as "[level] text" (tags left out), flushed per line, up to
    // about `limitBytes`, after which one line says the rest is left out; the caller keeps it
    // open while it is set and sets nullptr before closing it.
    static void SetFile(std::FILE* file, size_t limitBytes = kFileLimitBytes);
    static constexpr size_t kFileLimitBytes = size_t{16} << 20;

    // Turns a line's rich-text tags into terminal colours, and drops them. Until these are set,
    // lines are written as they stand.
    using Format = std::string (*)(std::string_view);
    static void SetRichText(Format toTerminal, Format toPlain);

    static const char* LevelName(LogLevel level);
};

}  // namespace Platform
