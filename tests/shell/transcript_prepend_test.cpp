// What the transcript view puts in front of what it shows, instead of
// loading the whole file again, must give the very document a full load
// gives. Qt's own HTML reader is the judge: after every step the view's
// document is compared with a fresh full load of the file.

#include "shell/toolkit/transcript_prepend.h"

#include <gtest/gtest.h>

#include <QTextDocument>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/chat_line.h"
#include "core/gbk_codec.h"
#include "core/markup_restriction.h"
#include "core/reply_handler.h"
#include "core/transcript.h"
#include "core/whole_file.h"
#include "shell/gbk_text.h"
#include "shell/toolkit/transcript_view.h"
#include "tests/shell/document_difference.h"
#include "tests/shell/kept_blocks.h"
#include "tests/shell/random_markup.h"
#include "tests/support/temporary_folder.h"

namespace mivvo::testing {
namespace {

namespace fs = std::filesystem;

class TranscriptPrependTest : public ::testing::Test {
protected:
    void SetUp() override {
        view_.set_allowed_folder(QString::fromStdString(folder_.path().string()));
        view_.resize(300, 200);
        view_.show();
    }

    // Puts the bytes in front of the file and shows it; says whether the view
    // kept the blocks it had, and expects the document of a full load.
    bool put_in_front(const std::string& bytes) {
        const int shown = mark_blocks(*view_.document());
        content_ = bytes + content_;
        EXPECT_NE(write_whole_file(file_, content_), 0);
        view_.set_address(QString::fromStdString(file_.string()));
        TranscriptView fresh(&from_gbk_bytes);
        fresh.set_allowed_folder(QString::fromStdString(folder_.path().string()));
        fresh.set_address(QString::fromStdString(file_.string()));
        EXPECT_EQ(document_difference(*view_.document(), *fresh.document()), "");
        return kept_blocks(*view_.document()) == shown;
    }

    std::string template_line(const std::string& text) {
        FormatState format;
        set_format_defaults(format);
        return build_chat_line(format, gbk(text));
    }

    TemporaryFolder folder_;
    const fs::path file_ = folder_.path() / "message.htm";
    std::string content_ = welcome_block();
    TranscriptView view_{&from_gbk_bytes};
};

// Whatever leaves Qt's reader as it found it is put in front of what is
// shown; whatever does not (an element left open, a tag or a quote left
// unfinished) or cannot be copied block by block (a table, a list) makes the
// view load the file whole. Either way the document is the full load's, and
// so it is for a line put in front next.
TEST_F(TranscriptPrependTest, WhateverLeavesNothingOpenIsPutInFront) {
    struct Case {
        const char* name;
        std::string bytes;
        bool kept;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"a line of ours", template_line("hi"), true},
        {"two paragraphs", "<p>a</p><p><b>b</b></p>", true},
        {"an image alone", "<p><img src=img/3.gif /></p>", true},
        {"a value in quotes", "<p style='margin:0'>a</p>", true},
        {"text before a paragraph", "x<p>a</p>", true},
        {"text alone", "x", true},
        {"blanks between paragraphs", "<p>a</p> <p>b</p>", true},
        {"elements closed crosswise", "<p><b><i>a</b></i></p>", true},
        {"a paragraph inside a paragraph", "<p><p>a</p></p>", true},
        {"an element the paragraph's end closes", "<p><b>a</p>", true},
        {"an empty paragraph", "<p> </p>", true},
        {"an empty paragraph at the end", "<p>a</p><p></p>", true},
        {"a stray '<'", "<p>1 < 2</p>", true},
        {"nothing", "", true},
        {"an element left open", "<p>a</p><b>open", false},
        {"a tag cut off", "<p>a</p", false},
        {"a quote left open", "<p title='a>a</p>", false},
        {"a table", "<table><tr><td>t</td></tr></table>", false},
        {"a list", "<ul><li>x</li></ul>", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content_ = template_line("first") + template_line("second") + welcome_block();
        put_in_front("");
        EXPECT_EQ(put_in_front(c.bytes), c.kept);
        // Only a block element in front leaves what follows it as it was.
        EXPECT_EQ(put_in_front(template_line("next")), c.bytes.empty() || starts_with_block_element(c.bytes));
    }
}

// Lines as a partner may make them, restricted and swapped as the chat core
// stores them: each is put in front of what is shown, and the document is
// the full load's.
TEST_F(TranscriptPrependTest, EveryStoredReceivedLineIsPutInFront) {
    put_in_front(template_line("first"));
    // Markup characters and bytes of no whole character too.
    std::vector<std::string> pieces = markup_pieces();
    pieces.insert(pieces.end(), {"&", "<", gbk("我"), "\x81"});
    std::mt19937 random(20261215);
    for (int n = 0; n < 400 && !HasFailure(); ++n) {
        const std::string line = random_line(random, pieces, 0, 12);
        const std::string stored = swap_perspective(restrict_line_markup(line));
        SCOPED_TRACE("line " + std::to_string(n) + ": " + stored);
        EXPECT_TRUE(put_in_front(stored));
    }
}

}  // namespace
}  // namespace mivvo::testing
