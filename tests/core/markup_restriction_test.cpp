#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/chat_line.h"
#include "core/gbk_codec.h"
#include "core/markup_restriction.h"
#include "core/reply_handler.h"
#include "core/text.h"
#include "tests/core/core_fixture.h"

namespace mivvo {
namespace {

using testing::example_line;

// A line of our own is one paragraph; most cases here are the paragraph's
// inside.
std::string paragraph(const std::string& inside) { return "<p>" + inside + "</p>"; }

TEST(RestrictLineMarkup, KeepsEveryTemplateTagForm) {
    // Each opening tag with the tag that closes it, so the line leaves
    // nothing open; a closing tag alone closes nothing and stays too.
    struct Case {
        std::string tag;
        std::string closed_by;
    };
    // clang-format off
    const Case cases[] = {
        {"<p>", "</p>"}, {"<b>", "</b>"}, {"<i>", "</i>"}, {"<u>", "</u>"},
        {"</p>", ""}, {"</b>", ""}, {"</i>", ""}, {"</u>", ""}, {"</span>", ""}, {"</font>", ""},
        {"<span style=font-size:12pt;>", "</span>"},
        {"<span style=font-size:0pt;>", "</span>"},
        {"<font face=>", "</font>"},
        {"<font face=Arial>", "</font>"},
        {"<font face=New-Face_2>", "</font>"},
        {gbk("<font face=宋体>"), "</font>"},
        {gbk("<font face=宋体－PUA>"), "</font>"},
        {gbk("<font face=楷体_GB2312>"), "</font>"},
        {"<font face= color=rgb(0,0,0)>", "</font>"},
        {gbk("<font face=黑体 color=rgb(0,0,255)>"), "</font>"},
        {"<font face=x color=rgb(1,22,333)>", "</font>"},
        {"<img src=img/0.gif />", ""},
        {"<img src=img/9.gif />", ""},
        {"<img src=img/10.gif />", ""},
        {"<img src=img/27.gif />", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::string line = paragraph("a" + c.tag + "b" + c.closed_by);
        EXPECT_EQ(restrict_line_markup(line), line);
    }
}

TEST(RestrictLineMarkup, WritesOtherMarkupAsText) {
    struct Case {
        std::string line;
        std::string shown;
    };
    const Case cases[] = {
        {"<P>", "&lt;P&gt;"},
        {"<B>x</B>", "&lt;B&gt;x&lt;/B&gt;"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"<a href=x>", "&lt;a href=x&gt;"},
        {"<br>", "&lt;br&gt;"},
        {"</div>", "&lt;/div&gt;"},
        {"< b>", "&lt; b&gt;"},
        {"<b >", "&lt;b &gt;"},
        {"<span style=\"font-size:12pt;\">", "&lt;span style=\"font-size:12pt;\"&gt;"},
        {"<span style=font-size:pt;>", "&lt;span style=font-size:pt;&gt;"},
        {"<span style=font-size:12px;>", "&lt;span style=font-size:12px;&gt;"},
        {"<span style=font-size:12pt;x>", "&lt;span style=font-size:12pt;x&gt;"},
        {"<SPAN style=font-size:12pt;>", "&lt;SPAN style=font-size:12pt;&gt;"},
        {"<font face='x'>", "&lt;font face='x'&gt;"},
        {"<font face=a b>", "&lt;font face=a b&gt;"},
        {"<font face=\x81\x7F>", "&lt;font face=\x81\x7F&gt;"},
        {"<font face=\x81>", "&lt;font face=\x81&gt;"},
        {"<font face=x.y>", "&lt;font face=x.y&gt;"},
        {"<font face=x size=7>", "&lt;font face=x size=7&gt;"},
        {"<font face=x color=red>", "&lt;font face=x color=red&gt;"},
        {"<font face=x color=rgb(0,0)>", "&lt;font face=x color=rgb(0,0)&gt;"},
        {"<font face=x  color=rgb(0,0,0)>", "&lt;font face=x  color=rgb(0,0,0)&gt;"},
        {"<font face=x color=rgb( 0,0,0)>", "&lt;font face=x color=rgb( 0,0,0)&gt;"},
        {"<font face=x color=rgb(0,0,0) onclick=y>", "&lt;font face=x color=rgb(0,0,0) onclick=y&gt;"},
        {"<img src=img/28.gif />", "&lt;img src=img/28.gif /&gt;"},
        {"<img src=img/01.gif />", "&lt;img src=img/01.gif /&gt;"},
        {"<img src=img/100.gif />", "&lt;img src=img/100.gif /&gt;"},
        {"<img src=img/1.gif/>", "&lt;img src=img/1.gif/&gt;"},
        {"<img src=img/1.png />", "&lt;img src=img/1.png /&gt;"},
        {"<img src=img/.gif />", "&lt;img src=img/.gif /&gt;"},
        {"<img src=http://x/1.gif />", "&lt;img src=http://x/1.gif /&gt;"},
        {"<img src=img/1.gif onerror=x />", "&lt;img src=img/1.gif onerror=x /&gt;"},
        {"<IMG src=img/1.gif />", "&lt;IMG src=img/1.gif /&gt;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(restrict_line_markup(paragraph(c.line)), paragraph(c.shown));
    }
}

// A size keeps its span up to the largest size the toolbar offers; a larger
// one makes it no tag of ours, so it shows as text and sizes nothing.
TEST(RestrictLineMarkup, KeepsFontSizesUpToTheToolbarsLargest) {
    const struct {
        std::string size;
        bool kept;
    } cases[] = {
        {"8", true},
        {"48", true},
        {"048", true},
        {"49", false},
        {"2000", false},
        {"4294967344", false},  // 48 once a 32-bit value wraps
        {std::string(40, '9'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string span = "<span style=font-size:" + c.size + "pt;>";
        const std::string line = "<p>" + span + "x</span></p>";
        const std::string shown = "<p>&lt;span style=font-size:" + c.size + "pt;&gt;x</span></p>";
        EXPECT_EQ(restrict_line_markup(line), c.kept ? line : shown);
    }
}

TEST(RestrictLineMarkup, EscapesStrayBracketsAndAmpersands) {
    struct Case {
        const char* name;
        std::string line;
        std::string shown;
    };
    const Case cases[] = {
        {"nothing", "", ""},
        {"plain GBK", gbk("我是陌生人"), gbk("我是陌生人")},
        {"'<' without '>'", "a<b", "a&lt;b"},
        {"'<' at the end", "ab<", "ab&lt;"},
        {"lone '>'", "a>b", "a&gt;b"},
        {"ampersand", "a&b", "a&amp;b"},
        {"typed entity", "&lt;b&gt;", "&amp;lt;b&amp;gt;"},
        {"'<' before an allowed tag", "<<b></b>", "&lt;<b></b>"},
        {"allowed tag inside a refused one", "<x<b>></b>", "&lt;x<b>&gt;</b>"},
        {"'<' whose '>' ends a later allowed tag", "<b<i></i>", "&lt;b<i></i>"},
        {"tag after a stray '<' far ahead", "<a" + std::string(100, ' ') + "<b></b>",
         "&lt;a" + std::string(100, ' ') + "<b></b>"},
        {"GBK inside a refused tag", gbk("<我>"), "&lt;" + gbk("我") + "&gt;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(restrict_line_markup(paragraph(c.line)), paragraph(c.shown));
    }
}

// Every line the toolbar's choices can build must arrive as it was sent.
TEST(RestrictLineMarkup, TemplateLinesPassUnchanged) {
    const char* faces[] = {"新宋体", "宋体－PUA", "宋体", "楷体_GB2312", "黑体", "仿宋_GB2312", ""};
    const char* sizes[] = {"8", "9", "10", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48"};
    const std::string text = gbk("你好") + "<img src=img/1.gif /><img src=img/27.gif />";
    int lines = 0;
    for (const char* face : faces) {
        for (const char* size : sizes) {
            for (int styles = 0; styles < 8; ++styles) {
                FormatState f;
                f.face_text = gbk(face);
                f.size_text = size;
                f.colour_text = "rgb(103,154,218)";
                if (styles & 1) {
                    f.bold_open = "<b>";
                    f.bold_close = "</b>";
                }
                if (styles & 2) {
                    f.italic_open = "<i>";
                    f.italic_close = "</i>";
                }
                if (styles & 4) {
                    f.underline_open = "<u>";
                    f.underline_close = "</u>";
                }
                const std::string line = build_chat_line(f, text);
                ASSERT_EQ(restrict_line_markup(line), line) << face << ' ' << size << ' ' << styles;
                ++lines;
            }
        }
    }
    EXPECT_EQ(lines, 7 * 14 * 8);
}

TEST(RestrictLineMarkup, OnlyTheTypedTextOfATemplateLineChanges) {
    FormatState f;
    set_format_defaults(f);
    const std::string typed = "a<b & c>d <script>";
    const std::string shown = "a&lt;b &amp; c&gt;d &lt;script&gt;";
    EXPECT_EQ(restrict_line_markup(build_chat_line(f, typed)), build_chat_line(f, shown));
}

std::string repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// A line leaves nothing open behind it, so it cannot reach into the lines
// after it in the transcript; a closing tag ends the innermost element of
// its name and all inside it, as an HTML reader takes it.
TEST(RestrictLineMarkup, ClosesWhatALineLeavesOpen) {
    struct Case {
        const char* name;
        std::string line;
        std::string restricted;
    };
    // clang-format off
    const Case cases[] = {
        {"one open element", "<p><b>x", "<p><b>x</b></p>"},
        {"the template's opening tags alone",
         "<p><span style=font-size:9pt;><font face=a color=rgb(1,2,3)>x",
         "<p><span style=font-size:9pt;><font face=a color=rgb(1,2,3)>x</font></span></p>"},
        {"a closing tag closes what was opened inside", "<p><b><i><u>x</b></p>", "<p><b><i><u>x</b></p>"},
        {"the innermost of two of a name", "<p><b><b>x</b></p>", "<p><b><b>x</b></p>"},
        {"a closing tag that matches nothing", "<p><b>x</i></p>", "<p><b>x</i></p>"},
        {"a paragraph closed early", "<p></p><b>x</p>", "<p></p><b>x</p></b>"},
        // A paragraph cannot stand in another: the first ends with all in
        // it, and what is opened after the second stays open.
        {"a paragraph inside a paragraph", "<p><i>t<p></p><b></i></p>", "<p><i>t<p></p><b></i></p></b>"},
        {"a paragraph inside elements of no paragraph", "<p></p><b><p>x</p>", "<p></p><b><p>x</p></b>"},
        {"pictures open nothing", "<p><img src=img/1.gif /><img src=img/2.gif /></p>",
         "<p><img src=img/1.gif /><img src=img/2.gif /></p>"},
        {"escaped tags open nothing", "<p><B>x<b y>", "<p>&lt;B&gt;x&lt;b y&gt;</p>"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(restrict_line_markup(c.line), c.restricted);
    }
}

// A line of our own is a paragraph. One that does not begin as one is put in
// a paragraph of its own, so that it runs into no other line in the
// transcript; what it holds is kept as any line's.
TEST(RestrictLineMarkup, PutsALineThatBeginsNoParagraphInOne) {
    struct Case {
        const char* name;
        std::string line;
        std::string restricted;
    };
    const Case cases[] = {
        {"nothing", "", ""},
        {"text", "x", "<p>x</p>"},
        {"a blank", " ", "<p> </p>"},
        {"an element", "<b>x</b>", "<p><b>x</b></p>"},
        {"a paragraph after text", "x<p>y</p>", "<p>x<p>y</p>"},
        {"a paragraph closed at once", "</p>x", "<p></p>x"},
        {"a refused tag first", "<P>x", "<p>&lt;P&gt;x</p>"},
        {"a paragraph", "<p>x</p>", "<p>x</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(restrict_line_markup(c.line), c.restricted);
    }
}

// However many tags a line brings, it keeps k_max_line_tags of them as
// markup; the rest show as the text they are, and nothing is lost.
TEST(RestrictLineMarkup, KeepsABoundedNumberOfTags) {
    // Closing tags open nothing, so nothing is added behind them but what
    // ends the paragraph, whose tag counts too.
    EXPECT_EQ(restrict_line_markup("<p>" + repeat("</b>", k_max_line_tags + 2)),
              "<p>" + repeat("</b>", k_max_line_tags - 1) + repeat("&lt;/b&gt;", 3) + "</p>");

    const std::string nested = "<p>" + repeat("<b>", 1'000) + "x";
    EXPECT_EQ(restrict_line_markup(nested), "<p>" + repeat("<b>", k_max_line_tags - 1) +
                                                repeat("&lt;b&gt;", 1'001 - k_max_line_tags) + "x" +
                                                repeat("</b>", k_max_line_tags - 1) + "</p>");

    // Closing tags count too; the line still ends with nothing open.
    const std::string pairs = "<p>" + repeat("<i>y</i>", k_max_line_tags / 2) + "</p>";
    EXPECT_EQ(restrict_line_markup(pairs),
              "<p>" + repeat("<i>y</i>", k_max_line_tags / 2 - 1) + "<i>y&lt;/i&gt;&lt;/p&gt;</i></p>");
}

// Only the first k_max_line_bytes of a line are read, up to the last whole
// character among them; then the line is restricted as any other, so that
// what it left open is closed and a tag cut in two shows as text.
TEST(RestrictLineMarkup, ReadsALineUpToTheLengthBound) {
    const std::size_t bound = k_max_line_bytes;
    // What the paragraph can hold within the bound.
    const std::size_t room = bound - std::string("<p>").size();
    const std::string wo = gbk("我");
    struct Case {
        const char* name;
        std::string inside;
        std::string restricted;
    };
    // clang-format off
    const Case cases[] = {
        {"up to the bound", std::string(room, 'x'), std::string(room, 'x')},
        {"one byte over", std::string(room, 'x') + "y", std::string(room, 'x')},
        {"far over", std::string(60'000, 'x'), std::string(room, 'x')},
        {"a character across the bound", std::string(room - 1, 'x') + wo, std::string(room - 1, 'x')},
        {"a character that ends at the bound", std::string(room - 2, 'x') + wo + "y",
         std::string(room - 2, 'x') + wo},
        {"characters all the way", repeat(wo, bound), repeat(wo, room / 2)},
        {"a lead byte with no trail byte is a character alone", std::string(room - 1, 'x') + "\x81!",
         std::string(room - 1, 'x') + "\x81"},
        {"what it opened is closed", "<b>" + std::string(bound, 'x'),
         "<b>" + std::string(room - 3, 'x') + "</b>"},
        {"a tag cut in two shows as text", std::string(room - 2, 'x') + "<b>y</b>",
         std::string(room - 2, 'x') + "&lt;b"},
        {"a tag that ends at the bound is kept", std::string(room - 3, 'x') + "<b>y</b>",
         std::string(room - 3, 'x') + "<b></b>"},
        {"entities count as the byte they stand for", std::string(bound, '&'), repeat("&amp;", room)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The paragraph is left open where the line is cut, and closed.
        EXPECT_EQ(restrict_line_markup("<p>" + c.inside), paragraph(c.restricted));
    }
}

// The lines richest in tags and bytes that the template builds from 255
// typed bytes stay far inside the bounds and pass unchanged.
TEST(RestrictLineMarkup, TheRichestTemplateLinesPassUnchanged) {
    FormatState f;
    set_format_defaults(f);
    f.face_text = gbk("楷体_GB2312");
    f.size_text = "48";
    f.colour_text = "rgb(255,255,255)";
    f.bold_open = "<b>", f.bold_close = "</b>";
    f.italic_open = "<i>", f.italic_close = "</i>";
    f.underline_open = "<u>", f.underline_close = "</u>";
    testing::RecordingView view;
    view.emoticon_captions = testing::RecordingView::standard_captions();
    const struct {
        const char* name;
        std::string typed;
    } cases[] = {
        {"255 bytes of the shortest emoticon code", repeat("[/0]", 63) + "xyz"},
        {"255 bytes of typed bold tags", repeat("<b>", 85)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.typed.size(), 255u);
        const std::string line = build_chat_line(f, convert_emoticon_codes(c.typed, view));
        EXPECT_LT(static_cast<std::size_t>(std::count(line.begin(), line.end(), '<')), k_max_line_tags / 2);
        EXPECT_LT(line.size(), k_max_line_bytes / 2);
        EXPECT_EQ(restrict_line_markup(line), line);
    }
}

TEST(SwapPerspective, NamesTheSenderStrangerAndTheReaderMe) {
    FormatState f;
    f.size_text = "12";
    f.face_text = gbk("宋体");
    f.colour_text = "rgb(0,0,0)";
    ASSERT_EQ(example_line("我", "陌生人", "hi"), build_chat_line(f, "hi"));
    struct Case {
        const char* name;
        std::string line;
        std::string swapped;
    };
    // clang-format off
    const Case cases[] = {
        {"template line", example_line("我", "陌生人", "hi"), example_line("陌生人", "我", "hi")},
        {"message text holding both names", example_line("我", "陌生人", "我是陌生人，陌生人不是我"),
         example_line("陌生人", "我", "我是陌生人，陌生人不是我")},
        {"only me", gbk("我和我"), gbk("陌生人和我")},
        {"only the stranger: the second step undoes the first", gbk("陌生人和陌生人"),
         gbk("陌生人和陌生人")},
        {"stranger before me", gbk("陌生人说我"), gbk("陌生人说我")},
        {"neither", "<p>hi</p>", "<p>hi</p>"},
        {"empty", "", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(swap_perspective(c.line), c.swapped);
    }
}

}  // namespace
}  // namespace mivvo
