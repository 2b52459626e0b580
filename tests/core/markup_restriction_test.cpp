#include <gtest/gtest.h>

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

TEST(RestrictLineMarkup, KeepsEveryTemplateTagForm) {
    // clang-format off
    const std::string tags[] = {
        "<p>", "</p>", "<b>", "</b>", "<i>", "</i>", "<u>", "</u>", "</span>", "</font>",
        "<span style=font-size:12pt;>",
        "<span style=font-size:0pt;>",
        "<span style=font-size:123456pt;>",
        "<font face=>",
        "<font face=Arial>",
        "<font face=New-Face_2>",
        gbk("<font face=宋体>"),
        gbk("<font face=宋体－PUA>"),
        gbk("<font face=楷体_GB2312>"),
        "<font face= color=rgb(0,0,0)>",
        gbk("<font face=黑体 color=rgb(0,0,255)>"),
        "<font face=x color=rgb(1,22,333)>",
        "<img src=img/0.gif />",
        "<img src=img/9.gif />",
        "<img src=img/10.gif />",
        "<img src=img/27.gif />",
    };
    // clang-format on
    for (const std::string& tag : tags) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(restrict_line_markup("a" + tag + "b"), "a" + tag + "b");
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
        EXPECT_EQ(restrict_line_markup(c.line), c.shown);
    }
}

TEST(RestrictLineMarkup, EscapesStrayBracketsAndAmpersands) {
    struct Case {
        const char* name;
        std::string line;
        std::string shown;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"plain GBK", gbk("我是陌生人"), gbk("我是陌生人")},
        {"'<' without '>'", "a<b", "a&lt;b"},
        {"'<' at the end", "ab<", "ab&lt;"},
        {"lone '>'", "a>b", "a&gt;b"},
        {"ampersand", "a&b", "a&amp;b"},
        {"typed entity", "&lt;b&gt;", "&amp;lt;b&amp;gt;"},
        {"'<' before an allowed tag", "<<b>", "&lt;<b>"},
        {"allowed tag inside a refused one", "<x<b>>", "&lt;x<b>&gt;"},
        {"'<' whose '>' ends a later allowed tag", "<b<i>", "&lt;b<i>"},
        {"tag after a stray '<' far ahead", "<a" + std::string(100, ' ') + "<b>",
         "&lt;a" + std::string(100, ' ') + "<b>"},
        {"GBK inside a refused tag", gbk("<我>"), "&lt;" + gbk("我") + "&gt;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(restrict_line_markup(c.line), c.shown);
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
