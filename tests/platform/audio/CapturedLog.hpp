#pragma once

#include "platform/core/Log.hpp"

#include <string>
#include <vector>

namespace Platform::Testing {

// Collects log lines for the life of a test, for tests that need no engine.
class CapturedLog {
public:
    CapturedLog() {
        _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Warning) _warnings.emplace_back(text);
            if (level == LogLevel::Error) _errors.emplace_back(text);
        });
    }
    ~CapturedLog() { Log::SetSink(std::move(_previous)); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    const std::vector<std::string>& Warnings() const { return _warnings; }
    const std::vector<std::string>& Errors() const { return _errors; }

private:
    Log::Sink _previous;
    std::vector<std::string> _warnings;
    std::vector<std::string> _errors;
};

}  // namespace Platform::Testing
