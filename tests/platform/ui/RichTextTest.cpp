/*
 * Feeds marked-up strings to RichText::Parse and compares the resulting runs, flattened to one
 * line of text by Describe, with the expected split.
 */
#include "platform/ui/RichText.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// "text '+25' @36 | sprite 0 @34": each run with the size in force.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string s;
    for (const TextRun& r : runs) {
        if (!s.empty()) s += " | ";
        switch (r.kind) {
            case TextRun::Kind::Text: s += "text '" + std::string(r.text) + "'"; break;
            case TextRun::Kind::Sprite: s += "sprite " + std::to_string(r.sprite); break;
            case TextRun::Kind::LineBreak: s += "break"; break;
        }
        // The cast drops fractions, so a size of 18.5 would read as 18; the cases keep to whole
        // sizes.
        s += " @" + std::to_string(static_cast<int>(r.size));
    }
    return s;
}
}  // namespace

TEST(RichTextTest, SpriteAndSizeTagsSplitTheTextIntoRuns) {
    struct Case {
        const char* text;
        const char* expected;  // at a label size of 36
    };
    // A percentage is taken of the label size, so 50% of 36 is 18, and the closing tag returns to
    // 36. A sprite takes the size in force at its place and ends the text run before it. Malformed
    // or unknown tags stay inside the surrounding text run instead of splitting it.
    const Case cases[] = {
        {"+25<size=34><sprite=0>", "text '+25' @36 | sprite 0 @34"},
        {"120<sprite=0>", "text '120' @36 | sprite 0 @36"},
        {"<sprite=3>", "sprite 3 @36"},
        {"等级 7", "text '等级 7' @36"},
        {"a<size=50%>b</size>c", "text 'a' @36 | text 'b' @18 | text 'c' @36"},
        {"BEST\n<size=72>120", "text 'BEST' @36 | break @36 | text '120' @72"},
        // Not tags: left as the player would read them.
        {"<b>x</b>", "text '<b>x</b>' @36"},
        {"<sprite=>1", "text '<sprite=>1' @36"},
        {"<size=-4>x", "text '<size=-4>x' @36"},
        {"3 < 4 <sprite=1>", "text '3 < 4 ' @36 | sprite 1 @36"},
        {"open <size=20", "text 'open <size=20' @36"},
        {"", ""},
    };
    // One vector serves all the cases, so Parse has to replace its contents. The empty string
    // comes last and would show runs left over from the case before.
    std::vector<TextRun> runs;
    for (const Case& c : cases) {
        RichText::Parse(c.text, 36.0f, runs);
        EXPECT_EQ(Describe(runs), c.expected) << c.text;
    }
}
