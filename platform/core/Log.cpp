/*
 * Sends each log message either to an installed sink or to the console and an optional
 * size-limited file. The settings sit in one shared state, and the functions that read or change
 * it hold its mutex, so threads can log and reconfigure at once. Write carries the main path: the
 * sink comes first, then the console filter, then the file, then the console. The filter applies
 * to the console alone.
 */
#include "platform/core/Log.hpp"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

#if !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

namespace Platform {
namespace {

struct State {
    // Held while the sink and the formatters run, and not recursive, so none of those may call
    // back into a Log function that locks it.
    std::mutex mutex;
    Log::Sink sink;
    bool verbose = false;
    std::vector<std::string> traceTags;
    std::FILE* file = nullptr;
    size_t fileLimit = 0;
    size_t fileBytes = 0;
    Log::Format toTerminal = nullptr;
    Log::Format toPlain = nullptr;
};

// Built on the first call, so static initialisers elsewhere can log before main starts.
State& TheState() {
    static State state;
    return state;
}

// Colours only for a person at a terminal: not in a pipe or file, not when NO_COLOR is set, and
// never in the browser, whose console shows escapes as text.
bool ConsoleIsTerminal() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    // Worked out once per run; later changes to the environment or to standard error have no
    // effect.
    static const bool terminal = [] {
        const char* noColor = std::getenv("NO_COLOR");
        const char* term = std::getenv("TERM");
        if (noColor != nullptr && *noColor != '\0') return false;
        if (term != nullptr && std::string_view(term) == "dumb") return false;
        return isatty(STDERR_FILENO) == 1;
    }();
    return terminal;
#endif
}

bool StartsWithTag(const State& state, std::string_view message) {
    // A message shorter than the tag cannot match, since substr stops at its end; an empty tag
    // matches every message.
    for (const std::string& tag : state.traceTags)
        if (message.substr(0, tag.size()) == tag) return true;
    return false;
}

bool Shown(const State& state, LogLevel level, std::string_view message) {
    // Unless verbose, a trace tag hides even warnings and errors.
    return state.verbose || (level != LogLevel::Info && !StartsWithTag(state, message));
}

void WriteLine(std::FILE* out, LogLevel level, const std::string& text) {
    std::fprintf(out, "[%s] %s\n", Log::LevelName(level), text.c_str());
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
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.sink) {
        state.sink(level, message);
        return;
    }
    const bool onConsole = Shown(state, level, message);
    if (!onConsole && state.file == nullptr) return;
    const std::string plain = state.toPlain ? state.toPlain(message) : std::string(message);
    if (state.file != nullptr && state.fileBytes < state.fileLimit) {
        // The longest prefix and the newline take 11 bytes, so 12 never counts a line short. With
        // a limit of 100, a 50-byte message brings the count to 62; a second makes it 124, so the
        // notice replaces it and later messages skip this block.
        state.fileBytes += plain.size() + 12;
        if (state.fileBytes < state.fileLimit)
            WriteLine(state.file, level, plain);
        else
            std::fputs("[warning] The log file is full: the rest of this run's lines are left out\n", state.file);
        // Flushed per message, so the lines survive if the program then crashes.
        std::fflush(state.file);
    }
    if (!onConsole) return;
#if defined(__EMSCRIPTEN__)
    // The page's console shows standard error as errors; only errors belong there.
    std::FILE* out = level == LogLevel::Error ? stderr : stdout;
#else
    std::FILE* out = stderr;
#endif
    if (ConsoleIsTerminal() && state.toTerminal)
        WriteLine(out, level, state.toTerminal(message));
    else
        WriteLine(out, level, plain);
}

// Hands back the previous sink so a caller can restore it; an empty one brings back console and
// file output.
Log::Sink Log::SetSink(Sink sink) {
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Sink old = std::move(state.sink);
    state.sink = std::move(sink);
    return old;
}

void Log::SetVerbose(bool verbose) {
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.verbose = verbose;
}

void Log::SetTraceTags(std::vector<std::string> tags) {
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.traceTags = std::move(tags);
}

bool Log::IsTrace(std::string_view message) {
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return StartsWithTag(state, message);
}

bool Log::ShownOnConsole(LogLevel level, std::string_view message) {
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return Shown(state, level, message);
}

// The file is never closed here, so it must stay open until another call replaces it; null ends
// file output. Counting starts at zero whatever the file already holds.
void Log::SetFile(std::FILE* file, size_t limitBytes) {
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.file = file;
    state.fileLimit = limitBytes;
    state.fileBytes = 0;
}

void Log::SetRichText(Format toTerminal, Format toPlain) {
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.toTerminal = toTerminal;
    state.toPlain = toPlain;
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
