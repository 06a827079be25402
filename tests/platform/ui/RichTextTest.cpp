/*
 * Checks the three readings of tagged text: spans with colour and weight for the interface, escape
 * codes for a terminal, and plain text. The cases are tables of input and expected output, and
 * they agree on one rule: a tag that is not understood stays in the text as it was written.
 */
#include "platform/ui/RichText.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;

namespace {

const glm::vec4 kBase{1, 1, 1, 1};
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kYellow{1, 1, 0, 1};
// 7F in hexadecimal is 127, and a colour byte is divided by 255 to give a channel from 0 to 1.
const glm::vec4 kGrey{127 / 255.0f, 127 / 255.0f, 127 / 255.0f, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

// Bold is off by default, so the table names it just for the span that has it.
struct Expected {
    std::string text;
    glm::vec4 colour;
    bool bold = false;
};

struct Case {
    const char* name;
    std::string input;
    std::vector<Expected> spans;
};

}  // namespace

TEST(RichText, SplitsTaggedTextIntoSpans) {
    // Nested colours behave as a stack: closing blue gives red back, and closing red gives the
    // base colour. An opening tag that was refused leaves nothing open, so its closing tag stays
    // as text too.
    const Case cases[] = {
        {"plain", "no tags", {{"no tags", kBase}}},
        {"named colour as the game logs it",
         "<color=yellow>ReportMinutes</color> OnMinutePassed",
         {{"ReportMinutes", kYellow}, {" OnMinutePassed", kBase}}},
        {"hex colour from the colour helper",
         "a <color=#7F7F7F>grey</color> b",
         {{"a ", kBase}, {"grey", kGrey}, {" b", kBase}}},
        {"nested tags restore the outer colour",
         "<color=red>r <color=#0000FF>b</color> r</color> w",
         {{"r ", kRed}, {"b", kBlue}, {" r", kRed}, {" w", kBase}}},
        {"bold inside colour", "<color=red>x<b>y</b></color>", {{"x", kRed}, {"y", kRed, true}}},
        {"unknown tag kept as text", "<i>x</i> <size=3>", {{"<i>x</i> <size=3>", kBase}}},
        {"bad colour value kept as text", "<color=#12345>x</color>", {{"<color=#12345>x</color>", kBase}}},
        {"unknown colour name kept as text", "<color=chartreuse>x", {{"<color=chartreuse>x", kBase}}},
        {"closing tag with nothing open kept", "a</color>b", {{"a</color>b", kBase}}},
        {"unclosed bracket kept", "1 < 2 <color=red>x</color>", {{"1 < 2 ", kBase}, {"x", kRed}}},
        {"tag left open runs to the end", "<color=red>x", {{"x", kRed}}},
        {"quoted value and upper case", "<COLOR=\"Red\">x</COLOR>", {{"x", kRed}}},
        {"alpha from an eight-digit colour", "<color=#FF000080>x</color>", {{"x", glm::vec4(1, 0, 0, 128 / 255.0f)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TextSpan> spans = ParseRichText(c.input, kBase, false);
        // Stops here on a wrong count, because the loop indexes both lists by the same number.
        ASSERT_EQ(spans.size(), c.spans.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.spans[i].text);
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(spans[i].colour[k], c.spans[i].colour[k], 1e-4f) << i;
            EXPECT_EQ(spans[i].bold, c.spans[i].bold) << i;
        }
    }
}

// Log lines on a terminal and in a file: the same text, in colour or without its tags.
TEST(RichText, LogLinesBecomeTerminalColoursOrPlainText) {
    struct Case {
        std::string input, ansi, plain;
    };
    // A styled piece ends with a full reset, which drops bold as well as colour. That is why the
    // red "b" inside the bold tag states bold again before its colour, while the final "c" needs
    // no code.
    const Case cases[] = {
        {"no tags", "no tags", "no tags"},
        {"<color=#00FF00>Worker 1</color>: go", "\x1b[38;2;0;255;0mWorker 1\x1b[0m: go", "Worker 1: go"},
        {"<b>a<color=#FF0000>b</color></b>c", "\x1b[1ma\x1b[0m\x1b[1m\x1b[38;2;255;0;0mb\x1b[0mc", "abc"},
        // Not tags the interface knows: kept as they stand.
        {"x < 3 <size=4>y</size>", "x < 3 <size=4>y</size>", "x < 3 <size=4>y</size>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RichTextToAnsi(c.input), c.ansi) << c.input;
        EXPECT_EQ(StripRichText(c.input), c.plain) << c.input;
    }
}
