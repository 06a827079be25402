#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

// The engine log: information, warning and error channels. Lines go to standard error unless a
// sink is installed (tests install one to assert the exact lines). Safe to call from the
// save-file writer threads: lines are handed to the sink one at a time under a lock.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink; an empty sink restores the standard-error output. Returns the old one.
    static Sink SetSink(Sink sink);

    static const char* LevelName(LogLevel level);
};

}  // namespace Platform
