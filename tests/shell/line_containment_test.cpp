// A line in the transcript, however its tags nest, must not reach into the
// lines behind it: the restriction closes what it leaves open, and here Qt's
// own HTML reader, which the transcript view uses, is the judge.

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <random>
#include <string>
#include <vector>

#include "core/gbk_codec.h"
#include "core/markup_restriction.h"
#include "tests/shell/random_markup.h"

namespace mivvo {
namespace {

constexpr int k_random_lines = 3000;
constexpr int k_most_pieces_per_line = 16;
constexpr std::mt19937::result_type k_seed = 20240612;

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The format of the text of the paragraph that follows the line.
QTextCharFormat format_after(const std::string& line) {
    QTextDocument document;
    document.setHtml(QString::fromStdString(gbk_to_utf8(line + "<p>after</p>")));
    const QTextBlock last = document.lastBlock();
    EXPECT_EQ(last.text(), QStringLiteral("after"));
    return last.begin().fragment().charFormat();
}

void expect_contained(const std::string& line, const QTextCharFormat& alone) {
    const std::string restricted = restrict_line_markup(line);
    const QTextCharFormat after = format_after(restricted);
    EXPECT_TRUE(after == alone) << "in:  " << line << "\nout: " << restricted << "\nthe paragraph after it is"
                                << (after.fontWeight() != alone.fontWeight() ? " bold" : "")
                                << (after.fontItalic() != alone.fontItalic() ? " italic" : "")
                                << (after.fontUnderline() != alone.fontUnderline() ? " underlined" : "")
                                << (after.fontPointSize() != alone.fontPointSize() ? " resized" : "")
                                << (after.fontFamilies() != alone.fontFamilies() ? " in another face" : "")
                                << (after.foreground() != alone.foreground() ? " coloured" : "");
}

TEST(LineContainment, WhatALineLeavesOpenDoesNotReachTheLinesBehindIt) {
    const QTextCharFormat alone = format_after("");
    // clang-format off
    const std::vector<std::string> lines = {
        "<b>open",
        "</p><b>closed early, then open",
        "<p><b><p>x</b><i>y",
        "<b><p><i><p>z",
        "<span style=font-size:40pt;><p>big",
        "<font face=x color=rgb(255,0,0)><u>red",
        "<p><span style=font-size:9pt;><font face=a>" + gbk("我") + "</span></font>",
        "<u><b></u><i>",
        // A paragraph inside a paragraph ends the first, and what it held.
        "<p><i>t<p></p><b></i></p>",
        repeated("<b>", 20'000) + "deep",
    };
    // clang-format on
    for (const std::string& line : lines) {
        SCOPED_TRACE(line.substr(0, 80));
        expect_contained(line, alone);
    }

    std::mt19937 random(k_seed);
    for (int n = 0; n < k_random_lines && !HasFailure(); ++n) {
        const std::string line =
            testing::random_line(random, testing::markup_pieces(), 1, k_most_pieces_per_line);
        SCOPED_TRACE("random line " + std::to_string(n));
        expect_contained(line, alone);
    }
}

}  // namespace
}  // namespace mivvo
