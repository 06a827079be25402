/*
 * Parses colour and bold tags into styled spans, and builds terminal and plain text from those
 * spans. ParseRichText walks the text once from tag to tag, keeping the current style and a stack
 * of the styles that open tags replaced; ParseTagColour decides whether a colour value is valid.
 * RichTextToAnsi and StripRichText go through the same parser, so they agree with it on what
 * counts as a tag and what stays literal.
 */
#include "platform/ui/RichText.hpp"

#include <cctype>
#include <cstdint>
#include <utility>

namespace Platform {
namespace {

struct NamedColour {
    const char* name;
    uint32_t rgb;
};

// The names rich text understands, with the values players of the game are used to.
constexpr NamedColour kNamedColours[] = {
    {"red", 0xFF0000},    {"green", 0x008000},    {"blue", 0x0000FF},      {"yellow", 0xFFFF00}, {"white", 0xFFFFFF},
    {"black", 0x000000},  {"magenta", 0xFF00FF},  {"fuchsia", 0xFF00FF},   {"cyan", 0x00FFFF},   {"aqua", 0x00FFFF},
    {"orange", 0xFFA500}, {"grey", 0x808080},     {"gray", 0x808080},      {"lime", 0x00FF00},   {"brown", 0xA52A2A},
    {"purple", 0x800080}, {"silver", 0xC0C0C0},   {"maroon", 0x800000},    {"navy", 0x000080},   {"olive", 0x808000},
    {"teal", 0x008080},   {"darkblue", 0x0000A0}, {"lightblue", 0xADD8E6},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The cast matters because tolower is undefined for negative char values, which bytes above 127
// can be. The length is unchanged, so offsets into the result also fit the original.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct Style {
    glm::vec4 colour;
    bool bold;
};

}  // namespace

// Strips one pair of matching quotes, then reads hex digits or looks up a name regardless of case.
// Anything else, including an empty value or a wrong digit count, gives nullopt, which makes the
// caller keep the tag as text.
std::optional<glm::vec4> ParseTagColour(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.empty()) return std::nullopt;
    if (value[0] == '#') {
        std::string_view hex = value.substr(1);
        for (char c : hex)
            if (HexDigit(c) < 0) return std::nullopt;
        auto pair = [&](size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
        // One digit is scaled by 15 rather than 255, so #F00 equals #FF0000.
        if (hex.size() == 3)
            return glm::vec4(HexDigit(hex[0]) / 15.0f, HexDigit(hex[1]) / 15.0f, HexDigit(hex[2]) / 15.0f, 1.0f);
        if (hex.size() == 6) return glm::vec4(pair(0), pair(2), pair(4), 1.0f);
        if (hex.size() == 8) return glm::vec4(pair(0), pair(2), pair(4), pair(6));
        return std::nullopt;
    }
    std::string name = Lower(value);
    for (const NamedColour& named : kNamedColours)
        if (name == named.name)
            return glm::vec4(((named.rgb >> 16) & 255) / 255.0f, ((named.rgb >> 8) & 255) / 255.0f,
                             (named.rgb & 255) / 255.0f, 1.0f);
    return std::nullopt;
}

std::vector<TextSpan> ParseRichText(std::string_view text, const glm::vec4& baseColour, bool baseBold) {
    std::vector<TextSpan> spans;
    // Each open tag remembers the style it replaced; a closing tag must match the innermost one.
    enum class Tag { Colour, Bold };
    std::vector<std::pair<Tag, Style>> open;
    Style style{baseColour, baseBold};

    // Text in an unchanged style joins the previous span, so a literal "<" doesn't split its
    // surroundings. Empty pieces add nothing: "<b></b>" yields no span.
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        if (!spans.empty() && spans.back().colour == style.colour && spans.back().bold == style.bold) {
            spans.back().text.append(piece);
            return;
        }
        spans.push_back(TextSpan{std::string(piece), style.colour, style.bold});
    };

    size_t i = 0;
    while (i < text.size()) {
        size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            append(text.substr(i));
            break;
        }
        append(text.substr(i, lt - i));
        size_t gt = text.find('>', lt + 1);
        size_t nextLt = text.find('<', lt + 1);
        // A "<" with no ">" before the next "<" can't open a tag. In "a < b <b>c</b>" the first
        // one stays literal and the search resumes right after it, still finding the real tag.
        if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt)) {
            append("<");
            i = lt + 1;
            continue;
        }
        std::string_view body = text.substr(lt + 1, gt - lt - 1);
        std::string lower = Lower(body);
        bool understood = false;
        if (lower.rfind("color=", 0) == 0) {
            if (auto colour = ParseTagColour(body.substr(6))) {
                open.emplace_back(Tag::Colour, style);
                // Alpha multiplies with the base, not with the enclosing tag, so nested colours
                // don't fade further: tag alpha 0.5 over base 0.5 gives 0.25 at any depth.
                style.colour = glm::vec4(glm::vec3(*colour), colour->a * baseColour.a);
                understood = true;
            }
        } else if (lower == "b") {
            open.emplace_back(Tag::Bold, style);
            style.bold = true;
            understood = true;
        } else if (lower == "/color" || lower == "/b") {
            Tag kind = lower == "/b" ? Tag::Bold : Tag::Colour;
            // Tags must close in reverse order. In "<b><color=red>x</b>" the innermost open tag is
            // the colour, so "</b>" stays as text and both styles run on.
            if (!open.empty() && open.back().first == kind) {
                style = open.back().second;
                open.pop_back();
                understood = true;
            }
        }
        if (understood) {
            i = gt + 1;
        } else {
            // Emits just the bracket; the rest of the rejected tag is picked up as ordinary text
            // on the next pass.
            append("<");
            i = lt + 1;
        }
    }
    return spans;
}

namespace {

// No tag's colour has a channel above 1: a span in this colour is text outside any colour tag.
const glm::vec4 kUntagged{2.0f, 2.0f, 2.0f, 1.0f};

}  // namespace

std::string RichTextToAnsi(std::string_view text) {
    std::string out;
    bool styled = false;
    for (const TextSpan& span : ParseRichText(text, kUntagged, false)) {
        const bool coloured = span.colour.r <= 1.0f;
        // Resets before the next span's codes, since bold or colour would otherwise carry over
        // into a span without them.
        if (styled) out += "\x1b[0m";
        styled = coloured || span.bold;
        if (span.bold) out += "\x1b[1m";
        if (coloured) {
            // Adds a half before truncating, so a channel that lands slightly under its whole
            // number, such as 164.99, still prints as 165. Alpha is not written.
            auto channel = [](float v) { return std::to_string(static_cast<int>(v * 255.0f + 0.5f)); };
            out += "\x1b[38;2;" + channel(span.colour.r) + ";" + channel(span.colour.g) + ";" + channel(span.colour.b) +
                   "m";
        }
        out += span.text;
    }
    if (styled) out += "\x1b[0m";
    return out;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextSpan& span : ParseRichText(text, kUntagged, false)) out += span.text;
    return out;
}

}  // namespace Platform
