#pragma once

#include <string>
#include <string_view>

namespace Platform {

// `text` as it may appear inside a one-line message: line breaks, tabs and other control
// characters are written as escapes ("\n", "\t", "\x01"), so a name quoted from a file or an
// argument cannot break the message over several lines.
inline std::string OneLine(std::string_view text) {
    static const char digits[] = "0123456789abcdef";
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            line += "\\x";
            line += digits[byte >> 4];
            line += digits[byte & 0xf];
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace Platform
