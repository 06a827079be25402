#pragma once

#include "platform/core/Log.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Testing {

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every engine log line, with its level, from construction until it goes (then the
// previous sink is back). The one way tests read the log: TestWorld owns one, and tests without
// an engine make their own.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Logs() const { return *_lines; }
    // The texts of one level's lines, in order; Texts() gives every line's.
    std::vector<std::string> Lines(LogLevel level) const;
    std::vector<std::string> Texts() const;
    std::vector<std::string> Warnings() const { return Lines(LogLevel::Warning); }
    std::vector<std::string> Errors() const { return Lines(LogLevel::Error); }
    bool HasLine(LogLevel level, const std::string& text) const;
    bool HasLineContaining(LogLevel level, const std::string& part) const;
    void Clear() { _lines->clear(); }

private:
    // Shared with the sink, which may outlive a moved-from capture's storage otherwise.
    std::shared_ptr<std::vector<LogLine>> _lines;
    Log::Sink _previous;
};

}  // namespace Platform::Testing
