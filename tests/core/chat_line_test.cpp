/*
 * Checks chat line building, format defaults, colour text and emoticon conversion by exact bytes.
 * Lines are compared whole, cut at the message's font tag, or measured as the text's length plus a
 * fixed overhead. Chinese literals go through gbk() so the expected bytes match what the code
 * writes. Emoticon cases give a RecordingView a caption list and also check which view calls the
 * conversion makes.
 */
#include "core/chat_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/gbk_codec.h"
#include "tests/support/recording_view.h"

namespace mivvo {
namespace {

using testing::RecordingView;

// set_format_defaults fills only the size, face and colour texts, so every style tag stays empty
// here.
FormatState defaults() {
    FormatState f;
    set_format_defaults(f);
    return f;
}

// An unset style gets empty strings on both sides, so it adds nothing to the line.
void set_styles(FormatState& f, bool bold, bool italic, bool underline) {
    f.bold_open = bold ? "<b>" : "";
    f.bold_close = bold ? "</b>" : "";
    f.italic_open = italic ? "<i>" : "";
    f.italic_close = italic ? "</i>" : "";
    f.underline_open = underline ? "<u>" : "";
    f.underline_close = underline ? "</u>" : "";
}

// What follows the message's colour: the styled text and the closing tags.
std::string message_part(const std::string& line, const std::string& colour_text) {
    // The message's font tag is the last one carrying the state's colour, so rfind skips the two
    // coloured name parts before it; a missing marker gives a placeholder that makes the
    // comparison fail readably.
    const std::string marker = " color=" + colour_text + ">";
    const auto at = line.rfind(marker);
    return at == std::string::npos ? "<no message part>" : line.substr(at + marker.size());
}

TEST(ChatLine, WorkedExample) {
    FormatState f;
    f.size_text = "12";
    f.face_text = gbk("宋体");
    f.colour_text = "rgb(0,0,0)";
    f.bold_open = "<b>";
    f.bold_close = "</b>";
    const std::string line = build_chat_line(f, "hi");
    EXPECT_EQ(line, gbk("<p><span style=font-size:12pt;><font face=宋体 color=rgb(0,0,255)><u>我</u></font>"
                        "</span><font face=宋体><span style=font-size:12pt;>对</span></font><span "
                        "style=font-size:12pt;><font face=宋体 color=rgb(255,0,0)><u>陌生人</u></font>"
                        "</span><font face=宋体><span style=font-size:12pt;>说：</span></font><span "
                        "style=font-size:12pt;><font face=宋体 color=rgb(0,0,0)><b>hi</b></font></span>"
                        "</p>"));
    // With the default texts the markup around the text is 405 bytes, five faces of nine bytes
    // among them. Here the face is four bytes: 405 - 5 × 5 = 380, plus 7 for the bold tags and 2
    // for "hi", gives 389.
    EXPECT_EQ(line.size(), 389u);
}

TEST(ChatLine, DefaultsSetTheThreeTextsOnly) {
    FormatState f;
    f.bold_open = "<b>";
    f.italic_close = "</i>";
    set_format_defaults(f);
    EXPECT_EQ(f.size_text, "12");
    EXPECT_EQ(f.face_text, "\xCB\xCE\xCC\xE5\xA3\xADPUA");  // 宋体－PUA
    EXPECT_EQ(f.colour_text, "rgb(0,0,0)");
    EXPECT_EQ(f.bold_open, "<b>");
    EXPECT_EQ(f.italic_close, "</i>");
    EXPECT_EQ(f.underline_open, "");
}

// Each style pair costs 7 bytes, so all three add 21; the text itself is copied once, whatever its
// length, including empty.
TEST(ChatLine, LengthOverTheTextIsFixed) {
    FormatState plain = defaults();
    FormatState styled = defaults();
    set_styles(styled, true, true, true);
    for (const std::string& text :
         {std::string(), std::string("hi"), std::string(255, 'x'), gbk("我是陌生人")}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(build_chat_line(plain, text).size(), text.size() + 405);
        EXPECT_EQ(build_chat_line(styled, text).size(), text.size() + 405 + 21);
    }
}

// Whichever styles are on, bold is outermost and underline innermost.
TEST(ChatLine, StylesWrapTheTextInAFixedOrder) {
    struct Case {
        const char* name;
        bool bold, italic, underline;
        std::string message;
    };
    const std::string end = "</font></span></p>";
    const Case cases[] = {
        {"none", false, false, false, "hi" + end},
        {"bold", true, false, false, "<b>hi</b>" + end},
        {"italic", false, true, false, "<i>hi</i>" + end},
        {"underline", false, false, true, "<u>hi</u>" + end},
        {"bold and underline", true, false, true, "<b><u>hi</u></b>" + end},
        {"all three", true, true, true, "<b><i><u>hi</u></i></b>" + end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormatState f = defaults();
        set_styles(f, c.bold, c.italic, c.underline);
        EXPECT_EQ(message_part(build_chat_line(f, "hi"), f.colour_text), c.message);
    }
}

// The size appears in five spans, one for each part of the line. The face appears three times
// before a colour (the two coloured name parts and the message) and twice before a span (the two
// plain words).
TEST(ChatLine, EveryPartTakesTheSizeAndFace) {
    FormatState f = defaults();
    f.size_text = "36";
    f.face_text = gbk("楷体_GB2312");
    f.colour_text = "rgb(103,154,218)";
    const std::string line = build_chat_line(f, "x");
    const auto count = [&](const std::string& piece) {
        std::size_t n = 0;
        for (auto at = line.find(piece); at != std::string::npos; at = line.find(piece, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("font-size:36pt;>"), 5u);
    EXPECT_EQ(count("face=" + f.face_text + " color="), 3u);
    EXPECT_EQ(count("face=" + f.face_text + "><span"), 2u);
    EXPECT_EQ(message_part(line, "rgb(103,154,218)"), "x</font></span></p>");
}

// With "x" as text, the length is the default 405, plus 1, less the five nine-byte faces: 361.
TEST(ChatLine, EmptyFacePutsNothingInItsPlace) {
    FormatState f = defaults();
    f.face_text = "";
    const std::string line = build_chat_line(f, "x");
    EXPECT_NE(line.find("<font face= color=rgb(0,0,255)>"), std::string::npos);
    EXPECT_NE(line.find("<font face= color=rgb(255,0,0)>"), std::string::npos);
    EXPECT_NE(line.find("<font face= color=rgb(0,0,0)>x"), std::string::npos);
    EXPECT_NE(line.find("<font face=><span"), std::string::npos);
    // The five faces of the default line are gone, and nothing stands in for them.
    EXPECT_EQ(line.size(), 405 + 1 - 5 * defaults().face_text.size());
}

// Tags, ampersands, quotes and line breaks go into the line byte for byte.
TEST(ChatLine, TextGoesInUnescaped) {
    const std::string text = gbk("<b>粗</b> & \"q\" #$ [x]\r\n");
    const FormatState f = defaults();
    EXPECT_EQ(message_part(build_chat_line(f, text), f.colour_text), text + "</font></span></p>");
}

// Red comes from the low byte and green from the next. Blue takes everything from bit 16 up,
// unmasked, so 0x1000000 gives 256 and 0x7FFFFFFF gives 32767.
TEST(ColourToRgbText, WritesRedGreenBlueFromTheLowByte) {
    struct Case {
        std::int32_t colour;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {0x000000, "rgb(0,0,0)"},
        {0x0000FF, "rgb(255,0,0)"},
        {0x00FF00, "rgb(0,255,0)"},
        {0xFF0000, "rgb(0,0,255)"},
        {0xDA9A67, "rgb(103,154,218)"},
        {0xFFFFFF, "rgb(255,255,255)"},
        {0x010203, "rgb(3,2,1)"},
        {0x1000000, "rgb(0,0,256)"},
        {0x7FFFFFFF, "rgb(255,255,32767)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(colour_to_rgb_text(c.colour), c.text);
    }
}

// The tag a converted code becomes, its caption used as the file name.
std::string image(const std::string& k) { return "<img src=img/" + k + ".gif />"; }

// A code converts only when the text between "[/" and "]" equals a listed caption exactly. In
// these cases the standard list runs from 0 to 27, so "[/01]", "[/ 1]" and "[/28]" stay as they
// are. An inner code converts even inside another bracket.
TEST(EmoticonCodes, BecomeImageTagsForTheListedCaptions) {
    struct Case {
        const char* name;
        std::string text;
        std::string converted;
    };
    const Case cases[] = {
        {"one code", "[/5]", image("5")},
        {"first and last", "[/0][/27]", image("0") + image("27")},
        {"one digit before two", "[/1][/10]", image("1") + image("10")},
        {"the same code twice", "[/3]a[/3]", image("3") + "a" + image("3")},
        {"in Chinese text", gbk("我[/5]你"), gbk("我") + image("5") + gbk("你")},
        {"number past the list", "[/28]", "[/28]"},
        {"leading zero", "[/01]", "[/01]"},
        {"blank inside", "[/ 1]", "[/ 1]"},
        {"unclosed", "[/1", "[/1"},
        {"in brackets", "[[/1]]", "[" + image("1") + "]"},
        {"nested", "[/[/1]]", "[/" + image("1") + "]"},
        {"no code", "hi", "hi"},
        {"empty", "", ""},
    };
    RecordingView view;
    view.emoticon_captions = RecordingView::standard_captions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convert_emoticon_codes(c.text, view), c.converted);
    }
}

// The count is asked once and then one caption for each listed item, however many codes the text
// holds. Captions need not be numbers. With an empty list only the count is asked.
TEST(EmoticonCodes, TheListDecidesWhichCodesConvert) {
    RecordingView view;
    view.emoticon_captions = {"a", "xy"};
    EXPECT_EQ(convert_emoticon_codes("[/a][/xy][/1]", view), image("a") + image("xy") + "[/1]");
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"emoticon_count", "emoticon_caption", "emoticon_caption"}));

    RecordingView empty;
    EXPECT_EQ(convert_emoticon_codes("[/1][/a]", empty), "[/1][/a]");
    EXPECT_EQ(empty.calls, std::vector<std::string>{"emoticon_count"});
}

// "[/k]" is 3 + len(k) bytes and its tag 20 + len(k), so each code grows by 17; with all 28 codes
// the text grows by 476.
TEST(EmoticonCodes, EachCodeGrowsBySeventeenBytes) {
    RecordingView view;
    view.emoticon_captions = RecordingView::standard_captions();
    std::string text;
    for (int k = 0; k < 28; ++k) text += "[/" + std::to_string(k) + "]";
    EXPECT_EQ(convert_emoticon_codes(text, view).size(), text.size() + 28 * 17);
}

}  // namespace
}  // namespace mivvo
