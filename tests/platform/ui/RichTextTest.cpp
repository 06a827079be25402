/*
 * Runs a table of tagged strings through ParseRichText and compares the resulting spans, each a
 * piece of text with one colour and a bold flag. The cases cover nesting, where a closing tag
 * brings back the outer style, and input that is not a valid tag, which has to come through as
 * plain text.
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
// Hex 7F is 127, and each channel is divided by 255, giving about 0.498.
const glm::vec4 kGrey{127 / 255.0f, 127 / 255.0f, 127 / 255.0f, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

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
    // Rejected tags do not split the text: "<i>x</i> <size=3>" stays one span in the base style. A
    // colour with five digits or an unknown name is refused, and its closing tag is then kept too,
    // as nothing is open. Eight digits carry alpha in the last pair, so 80 gives 128 / 255.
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
        // Stops this test when the counts differ, since the loop below indexes both lists by the
        // same number.
        ASSERT_EQ(spans.size(), c.spans.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.spans[i].text);
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(spans[i].colour[k], c.spans[i].colour[k], 1e-4f) << i;
            EXPECT_EQ(spans[i].bold, c.spans[i].bold) << i;
        }
    }
}
