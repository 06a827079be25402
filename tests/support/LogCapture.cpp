/*
 * Records log lines by installing its own sink and putting the previous one back on destruction.
 * The sink holds the line list through a shared pointer rather than through the object, so the
 * list lives as long as either needs it. The queries scan that list in arrival order.
 */
#include "tests/support/LogCapture.hpp"

namespace Platform::Testing {

LogCapture::LogCapture() : _lines(std::make_shared<std::vector<LogLine>>()) {
    auto lines = _lines;
    _previous = Log::SetSink([lines](LogLevel level, std::string_view text) {
        lines->push_back(LogLine{level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // Nested captures must end in reverse order, since each restores the sink it found.
    Log::SetSink(std::move(_previous));
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
    std::vector<std::string> result;
    for (const auto& line : *_lines)
        if (line.level == level) result.push_back(line.text);
    return result;
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> result;
    for (const auto& line : *_lines) result.push_back(line.text);
    return result;
}

bool LogCapture::HasLine(LogLevel level, const std::string& text) const {
    for (const auto& line : *_lines)
        if (line.level == level && line.text == text) return true;
    return false;
}

bool LogCapture::HasLineContaining(LogLevel level, const std::string& part) const {
    for (const auto& line : *_lines)
        if (line.level == level && line.text.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace Platform::Testing
