#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// A stretch of text with one look.
struct TextSpan {
    std::string text;
    glm::vec4 colour{1.0f};
    bool bold = false;
};

// Splits text with rich-text tags into spans: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>
// (quotes around the value allowed) … </color>, and <b> … </b>, nested to any depth. A tag that
// is unknown, malformed or closes nothing is kept as literal text; a tag left open runs to the
// end. The tag's colour replaces the base colour; the base alpha still applies.
std::vector<TextSpan> ParseRichText(std::string_view text, const glm::vec4& baseColour, bool baseBold);

// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name the game uses (red, green, blue, yellow, white,
// black, magenta, cyan, orange, grey/gray, ...).
std::optional<glm::vec4> ParseTagColour(std::string_view value);

// The same text for a terminal: each tagged stretch in its colour (24-bit ANSI escapes) and bold,
// the terminal's own colours elsewhere.
std::string RichTextToAnsi(std::string_view text);
// The same text without its tags, for a file or a pipe.
std::string StripRichText(std::string_view text);

}  // namespace Platform
