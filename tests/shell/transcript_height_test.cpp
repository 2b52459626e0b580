// Qt's text layout never finishes a document taller than 2^23 pixels, and a
// partner's lines can make the transcript that tall. However the transcript
// grows, by lines put in front or by a full load, the view lays out no more
// than its bound of the newest lines, and paints; the file keeps every line.

#include "shell/toolkit/transcript_height.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <filesystem>
#include <string>

#include "core/gbk_codec.h"
#include "core/transcript.h"
#include "core/whole_file.h"
#include "shell/gbk_text.h"
#include "shell/toolkit/transcript_view.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/watchdog.h"

namespace mivvo::testing {
namespace {

namespace fs = std::filesystem;

// Characters at the largest size a line keeps, as many as a line of a few
// kilobytes holds; in the narrow view below each stands in a row of its own.
std::string tall_text(int n) {
    std::string text = std::to_string(n);
    for (int i = 0; i < 2000; ++i) text += gbk("我");
    return "<span style=font-size:48pt;>" + text + "</span>";
}

class TranscriptHeightTest : public ::testing::Test {
protected:
    void SetUp() override {
        view_.set_allowed_folder(QString::fromStdString(folder_.path().string()));
        // Narrow, so that a few lines make a document too tall for Qt.
        view_.resize(100, 320);
        view_.show();
    }

    // Writes the file, shows it, lays the document out and paints the view,
    // within a bound; gives the height laid out.
    qreal show(const std::string& bytes, const std::string& step) {
        EXPECT_NE(write_whole_file(file_, bytes), 0);
        const Watchdog watch("showing " + step);
        view_.set_address(QString::fromStdString(file_.string()));
        const qreal height = view_.document()->documentLayout()->documentSize().height();
        view_.viewport()->repaint();
        return height;
    }

    QString first_block_text() const { return view_.document()->begin().text(); }

    TemporaryFolder folder_;
    const fs::path file_ = folder_.path() / "message.htm";
    TranscriptView view_{&from_gbk_bytes};
};

TEST_F(TranscriptHeightTest, TallLinesInFrontAndAFullLoadLayOutNoMoreThanTheBound) {
    std::string bytes = welcome_block();
    show(bytes, "the welcome block");
    const int lines = 80;
    for (int n = 0; n < lines; ++n) {
        SCOPED_TRACE(n);
        bytes = "<p>" + tall_text(n) + "</p>" + bytes;
        EXPECT_LE(show(bytes, "line " + std::to_string(n) + " put in front"), k_max_laid_out_height);
        ASSERT_TRUE(first_block_text().startsWith(QString::number(n)));
    }
    const int kept = view_.document()->blockCount();
    EXPECT_LT(kept, lines / 2) << "never taller than Qt can lay out";
    EXPECT_GT(kept, 2);

    // What is no paragraph makes the view load the file whole.
    bytes = "x" + bytes;
    EXPECT_LE(show(bytes, "the whole file"), k_max_laid_out_height);
    EXPECT_EQ(first_block_text(), QStringLiteral("x"));
    EXPECT_TRUE(view_.document()->begin().next().text().startsWith(QString::number(lines - 1)));
    EXPECT_GE(view_.document()->blockCount(), kept - 1);
    EXPECT_EQ(read_whole_file(file_), bytes) << "the file keeps every line";
}

// Lines that are no paragraph run together into one block, which Qt lays
// out whole: it is cut, its newest characters kept.
TEST_F(TranscriptHeightTest, LinesThatRunTogetherAreCutBeforeTheyAreLaidOut) {
    std::string bytes = welcome_block();
    const int lines = 60;
    for (int n = 0; n < lines; ++n) bytes = tall_text(n) + bytes;
    EXPECT_LE(show(bytes, "lines run together"), k_max_laid_out_height);
    const QTextBlock first = view_.document()->begin();
    EXPECT_EQ(first.length() - 1, k_max_block_length);
    EXPECT_TRUE(first.text().startsWith(QString::number(lines - 1)));
    EXPECT_EQ(read_whole_file(file_), bytes);
}

}  // namespace
}  // namespace mivvo::testing
