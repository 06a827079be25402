/*
 * Every message passes through Write, which holds one mutex while it calls the installed sink or,
 * with none, prints to a standard stream. SetSink takes the same mutex, so a sink is not swapped
 * in the middle of a line. Both the mutex and the sink are function-local statics, built on first
 * use, so logging works even during static initialisation.
 */
#include "platform/core/Log.hpp"

#include <cstdio>
#include <mutex>

namespace Platform {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (CurrentSink()) {
        // The mutex is held here and is not recursive, so a sink must not log or call SetSink
        // itself.
        CurrentSink()(level, message);
        return;
    }
#if defined(__EMSCRIPTEN__)
    // The page's console shows standard error as errors; only errors belong there.
    std::FILE* out = level == LogLevel::Error ? stderr : stdout;
#else
    std::FILE* out = stderr;
#endif
    // A string_view need not end in a zero byte, so the precision bounds the print.
    std::fprintf(out, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace Platform
