#include <gtest/gtest.h>

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <filesystem>

#include "core/chat_line.h"
#include "core/gbk_codec.h"
#include "core/whole_file.h"
#include "shell/toolkit/html_colour_attributes.h"
#include "shell/toolkit/transcript_view.h"
#include "tests/shell/qt_printers.h"
#include "tests/shell/window_fixture.h"
#include "tests/support/temporary_folder.h"

namespace mivvo::testing {
namespace {

namespace fs = std::filesystem;

// The foreground of the first text fragment that holds the text.
std::optional<QColor> colour_of(const QTextDocument& document, const QString& text) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text)) return it.fragment().charFormat().foreground().color();
    return std::nullopt;
}

void save_picture(const fs::path& file, QColor colour) {
    fs::create_directories(file.parent_path());
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(colour);
    // Qt writes no GIF; the view, like Qt, goes by the content.
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG"));
}

class TranscriptViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = folder_.path() / "program";
        fs::create_directories(root_);
        view_.set_allowed_folder(QString::fromStdString(root_.string()));
    }
    void show(const std::string& bytes) {
        ASSERT_NE(write_whole_file(root_ / "message.htm", bytes), 0);
        view_.set_address(QString::fromStdString((root_ / "message.htm").string()));
    }
    QImage image(const QString& address) {
        return qvariant_cast<QImage>(view_.document()->resource(QTextDocument::ImageResource, QUrl(address)));
    }

    TemporaryFolder folder_;
    fs::path root_;
    TranscriptView view_;
};

TEST_F(TranscriptViewTest, ReadsTheFileAsGbk) {
    show(gbk("<p>你好，陌生人</p>"));
    EXPECT_EQ(view_.toPlainText(), QStringLiteral("你好，陌生人"));
}

TEST_F(TranscriptViewTest, InvalidGbkShowsReplacementCharacters) {
    // A lead byte cut short by the end of the paragraph.
    show(std::string("<p>a\x81</p><p>b</p>"));
    EXPECT_EQ(view_.toPlainText(), QStringLiteral("a\uFFFD\nb"));
}

TEST_F(TranscriptViewTest, EveryAddressWriteReloadsTheFile) {
    show("<p>one</p>");
    show("<p>two</p>");
    EXPECT_EQ(view_.toPlainText(), QStringLiteral("two"));
    ASSERT_NE(write_whole_file(root_ / "message.htm", "<p>three</p>"), 0);
    EXPECT_EQ(view_.toPlainText(), QStringLiteral("two")) << "the view reads only on an address write";
}

TEST_F(TranscriptViewTest, LoadsOnlyLocalFilesUnderTheAllowedFolder) {
    save_picture(root_ / "img" / "0.gif", Qt::red);
    save_picture(folder_.path() / "outside" / "secret.gif", Qt::green);
    fs::create_symlink(folder_.path() / "outside" / "secret.gif", root_ / "img" / "link.gif");
    const QString outside = QString::fromStdString((folder_.path() / "outside" / "secret.gif").string());
    show("<p><img src=img/0.gif /></p>");
    struct Case {
        const char* name;
        QString address;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"an emoticon beside the file", "img/0.gif", true},
        {"a climb out of the folder", "../outside/secret.gif", false},
        {"an absolute file address outside", QUrl::fromLocalFile(outside).toString(), false},
        {"a link leading outside", "img/link.gif", false},
        {"a remote picture", "http://127.0.0.1:9/x.gif", false},
        {"an inline picture", "data:image/gif;base64,R0lGODlhAQABAAAAACw=", false},
        {"a missing file", "img/99.gif", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!image(c.address).isNull(), c.loads);
    }
    EXPECT_EQ(image("img/0.gif").pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(TranscriptViewTest, RefusesAFileOutsideTheAllowedFolder) {
    const fs::path outside = folder_.path() / "elsewhere.htm";
    ASSERT_NE(write_whole_file(outside, "<p>not shown</p>"), 0);
    view_.set_address(QString::fromStdString(outside.string()));
    EXPECT_EQ(view_.toPlainText(), QString());
}

TEST_F(TranscriptViewTest, FollowsNoLink) {
    show("<p><a href=\"http://127.0.0.1:9/\">there</a></p>");
    EXPECT_FALSE(view_.openLinks());
    EXPECT_FALSE(view_.openExternalLinks());
}

// A line shows the names and the text in the colours it carries, and the
// load prints no warning about them.
TEST_F(TranscriptViewTest, ShowsEveryColourALineCarries) {
    FormatState format;
    set_format_defaults(format);
    format.colour_text = colour_to_rgb_text(0xDA9A67);
    WarningCatcher catcher;
    show(build_chat_line(format, "hello"));
    EXPECT_EQ(catcher.warnings, std::vector<std::string>());
    EXPECT_EQ(colour_of(*view_.document(), QStringLiteral("我")), QColor(0, 0, 255));
    EXPECT_EQ(colour_of(*view_.document(), QStringLiteral("陌生人")), QColor(255, 0, 0));
    EXPECT_EQ(colour_of(*view_.document(), QStringLiteral("hello")), QColor(103, 154, 218));
    // The file keeps its own bytes.
    EXPECT_EQ(read_whole_file(root_ / "message.htm"), build_chat_line(format, "hello"));
}

TEST(HtmlColourAttributes, RewritesRgbColoursOfFontTagsOnly) {
    struct Case {
        const char* name;
        QString html;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"unquoted", "<font face=x color=rgb(0,0,255)>a</font>", "<font face=x color=#0000ff>a</font>"},
        {"quoted, spaced, upper case", "<FONT COLOR = \"rgb( 1, 2 ,3 )\">a</FONT>", "<FONT COLOR = \"#010203\">a</FONT>"},
        {"components above 255", "<font color=rgb(300,0,99999999999)>", "<font color=#ff00ff>"},
        {"two lines", "<font color=rgb(255,0,0)>a</font><font color=rgb(0,255,0)>b</font>",
         "<font color=#ff0000>a</font><font color=#00ff00>b</font>"},
        {"text between tags", "<p>color=rgb(1,2,3)</p>", "<p>color=rgb(1,2,3)</p>"},
        {"other elements", "<span color=rgb(1,2,3)>", "<span color=rgb(1,2,3)>"},
        {"a css colour stays", "<div style='color:rgb(128,0,128)'>", "<div style='color:rgb(128,0,128)'>"},
        {"a longer tag name", "<fonts color=rgb(1,2,3)>", "<fonts color=rgb(1,2,3)>"},
        {"a quoted > inside the tag", "<font title='a>b' color=rgb(1,2,3)>x", "<font title='a>b' color=#010203>x"},
        {"an unclosed tag", "<font color=rgb(1,2,3)", "<font color=#010203"},
        {"a colour name stays", "<font color=red>", "<font color=red>"},
        {"a malformed rgb stays", "<font color=rgb(1,2)>", "<font color=rgb(1,2)>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(translate_rgb_colour_attributes(c.html), c.expected);
    }
}

}  // namespace
}  // namespace mivvo::testing
