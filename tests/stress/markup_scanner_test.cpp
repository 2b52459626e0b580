// The scanner that the random and fuzz checks trust must itself refuse what
// a faulty restriction could give back.

#include <gtest/gtest.h>

#include <string>

#include "core/gbk_codec.h"
#include "core/markup_restriction.h"
#include "tests/stress/markup_scanner.h"

namespace mivvo::testing {
namespace {

// The cases test each allowed form at its edges. A size needs digits and no sign. A face may be
// empty but is refused for a blank, a quote or a lone double-byte lead byte. A colour must be rgb
// with three parts. Emoticons stop at 27 and take no leading zero.
TEST(MarkupScanner, TellsAllowedTagFormsFromOthers) {
    struct Case {
        const char* name;
        std::string tag;
        bool allowed;
    };
    // Spelling is exact: "<B>", "<p >" and an image without the blank before "/>" are all refused,
    // and two allowed tags together are not one tag.
    const Case cases[] = {
        {"paragraph", "<p>", true},
        {"end of font", "</font>", true},
        {"size", "<span style=font-size:12pt;>", true},
        {"size without digits", "<span style=font-size:pt;>", false},
        {"size with a sign", "<span style=font-size:-1pt;>", false},
        {"face alone", "<font face=" + gbk("宋体－PUA") + ">", true},
        {"empty face with colour", "<font face= color=rgb(0,0,255)>", true},
        {"face with underscore", "<font face=" + gbk("楷体_GB2312") + " color=rgb(1,22,333)>", true},
        {"face with a blank", "<font face=a b>", false},
        {"face with a cut double-byte character", "<font face=\xB5>", false},
        {"quoted face", "<font face='x'>", false},
        {"colour by name", "<font face=x color=red>", false},
        {"colour missing a part", "<font face=x color=rgb(1,2)>", false},
        {"emoticon 0", "<img src=img/0.gif />", true},
        {"emoticon 27", "<img src=img/27.gif />", true},
        {"emoticon 28", "<img src=img/28.gif />", false},
        {"emoticon with a leading zero", "<img src=img/01.gif />", false},
        {"image without the blank", "<img src=img/1.gif/>", false},
        {"upper case", "<B>", false},
        {"blank before the end", "<p >", false},
        {"other tag", "<div>", false},
        {"two tags", "<p><b>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_allowed_tag_form(c.tag), c.allowed);
    }
}

// ok holds only when the text has nothing but allowed tags and the entities "&lt;", "&gt;" and
// "&amp;"; any raw "<", ">" or "&" outside a tag, or any other entity, is a fault.
TEST(MarkupScanner, RefusesWhatAFaultyRestrictionCouldGive) {
    struct Case {
        const char* name;
        std::string restricted;
        bool ok;
        std::string shown;  // checked when ok
    };
    // An escaped "<" may show text that looks like a tag only when that text is no allowed tag.
    // Examples are "&lt;div&gt;", or "&lt;p <b>" where a real tag comes before any ">". An allowed
    // tag escaped here, with no tags kept before it, is refused whether its ">" is escaped or raw.
    const Case cases[] = {
        {"tags and entities", "<p>a &lt;x&gt; &amp; b</p>", true, "<p>a <x> & b</p>"},
        {"escaped tag that is not allowed", "&lt;div&gt;", true, "<div>"},
        {"escaped '<' whose '>' is far", "&lt;p <b>x</b>", true, "<p <b>x</b>"},
        {"raw '<' with no '>'", "a < b", false, ""},
        {"raw '>'", "a > b", false, ""},
        {"raw '&'", "fish & chips", false, ""},
        {"other entity", "&quot;", false, ""},
        {"tag not allowed", "<script>", false, ""},
        {"allowed tag escaped", "&lt;b&gt;x", false, ""},
        {"allowed tag escaped, its '>' kept", "&lt;b>x", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // shown is compared only for ok cases, since the scan completes it only then.
        const MarkupScan scan = scan_restricted_markup(c.restricted);
        EXPECT_EQ(scan.ok, c.ok) << scan.problem;
        if (c.ok) {
            EXPECT_EQ(scan.shown, c.shown);
        }
    }
}

// Builds a line of many copies of one tag, for the cases that reach the bound on kept tags.
std::string repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(MarkupScanner, NamesEveryWayARestrictedLineCanGoWrong) {
    // With "<p>" in front, k_max_line_tags copies of this closing tag make one tag more than the
    // bound. So a sound result keeps "<p>" and k_max_line_tags - 1 of them, escapes the last, and
    // adds "</p>".
    const std::string closing = "</b>";
    const std::string closing_as_text = "&lt;/b&gt;";
    // The line runs ten bytes past k_max_line_bytes, all single-byte 'x', so the cut at exactly
    // k_max_line_bytes (counting "<p>") splits no character. One byte fewer is a lost byte; the
    // whole line is over the bound.
    const std::string long_line = "<p>" + std::string(k_max_line_bytes + 10, 'x');
    const std::string long_line_cut = long_line.substr(0, k_max_line_bytes);
    struct Case {
        const char* name;
        std::string line;
        std::string restricted;
        bool sound;
    };
    // A closing tag ends the innermost open element of its name and all inside it. So
    // "<p><b>x</p>" leaves nothing open, and a second "<p>" closes the first with its "<i>". But
    // "<b>" after a closed paragraph stays open, and "</i>" there ends nothing.
    const Case cases[] = {
        {"unchanged", "<p><b>x</b></p>", "<p><b>x</b></p>", true},
        {"an open element closed at the end", "<p><b>x", "<p><b>x</b></p>", true},
        {"an open element left open", "<p><b>x</p>", "<p><b>x</p>", true},
        {"an element left open outside the paragraph", "<p></p><b>x", "<p></p><b>x", false},
        {"a paragraph that ends the one before, and what is inside", "<p><i><p>x</p>", "<p><i><p>x</p>",
         true},
        {"what follows that paragraph left open", "<p><i><p>x</p><b></i>", "<p><i><p>x</p><b></i>", false},
        {"text added at the end", "<p><b>x", "<p><b>xy</b></p>", false},
        {"an opening tag added at the end", "<p>x", "<p>x<b></b></p>", false},
        {"a byte lost", "<p><b>xy</b></p>", "<p><b>x</b></p>", false},
        {"an allowed tag escaped below the bound", "<p><b>x</b></p>", "<p>&lt;b&gt;x</b></p>", false},
        {"a paragraph given to a line that begins none", "<b>x</b>", "<p><b>x</b></p>", true},
        {"no paragraph given to it", "<b>x</b>", "<b>x</b>", false},
        {"tags beyond the bound escaped", "<p>" + repeat(closing, k_max_line_tags),
         "<p>" + repeat(closing, k_max_line_tags - 1) + closing_as_text + "</p>", true},
        {"tags beyond the bound kept", "<p>" + repeat(closing, k_max_line_tags),
         "<p>" + repeat(closing, k_max_line_tags) + "</p>", false},
        {"the largest size kept", "<p><span style=font-size:48pt;>x</span></p>",
         "<p><span style=font-size:48pt;>x</span></p>", true},
        {"a larger size kept", "<p><span style=font-size:49pt;>x</span></p>",
         "<p><span style=font-size:49pt;>x</span></p>", false},
        {"a long line cut at the length bound", long_line, long_line_cut + "</p>", true},
        {"a long line cut short of it", long_line, long_line_cut.substr(0, k_max_line_bytes - 1) + "</p>",
         false},
        {"a long line kept whole", long_line, long_line + "</p>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty fault means sound; otherwise it names the first rule broken, printed when the
        // expectation fails.
        const std::string fault = restriction_fault(c.line, c.restricted);
        EXPECT_EQ(fault.empty(), c.sound) << fault;
    }
}

}  // namespace
}  // namespace mivvo::testing
