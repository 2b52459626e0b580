/*
 * Checks how TranscriptView turns a GBK transcript file into its document. It covers decoding,
 * reading only when the address is set, refusing files and pictures outside the allowed folder,
 * following no links, showing the colours a chat line carries, and putting new lines in front of
 * what is shown with the same result a full load gives. A fixture writes message.htm under a
 * "program" folder inside a temporary folder and then sets the view's address, and each check
 * reads the view's document. The last two tests drive the HTML rewriters for rgb() colours and
 * font families directly on strings.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/chat_line.h"
#include "core/gbk_codec.h"
#include "core/markup_restriction.h"
#include "core/reply_handler.h"
#include "core/transcript.h"
#include "core/whole_file.h"
#include "shell/gbk_text.h"
#include "shell/toolkit/html_font_attributes.h"
#include "shell/toolkit/transcript_prepend.h"
#include "shell/toolkit/transcript_view.h"
#include "tests/shell/document_difference.h"
#include "tests/shell/kept_blocks.h"
#include "tests/shell/qt_printers.h"
#include "tests/shell/window_fixture.h"
#include "tests/support/temporary_folder.h"

namespace mivvo::testing {
namespace {

namespace fs = std::filesystem;

// The foreground of the first text fragment that holds the text.
std::optional<QColor> colour_of(const QTextDocument& document, const QString& text) {
    // Walks every block and then every fragment of it, and returns the foreground colour of the
    // first fragment whose text contains the string. If no fragment holds it, including when the
    // string is split across fragments, the result is nullopt.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text)) return it.fragment().charFormat().foreground().color();
    return std::nullopt;
}

void save_picture(const fs::path& file, QColor colour) {
    // Creates the folders first, then fills the whole 24 by 24 picture with one colour, so any
    // pixel read back tells which file was loaded.
    fs::create_directories(file.parent_path());
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(colour);
    // Qt writes no GIF; the view, like Qt, goes by the content.
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG"));
}

class TranscriptViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The allowed folder is root_, so sibling folders of it in the temporary folder, such as
        // "outside", count as outside.
        root_ = folder_.path() / "program";
        fs::create_directories(root_);
        view_.set_allowed_folder(QString::fromStdString(root_.string()));
    }
    void show(const std::string& bytes) {
        // Writes the bytes and then sets the address; setting the address is what makes the view
        // read the file.
        ASSERT_NE(write_whole_file(root_ / "message.htm", bytes), 0);
        view_.set_address(QString::fromStdString((root_ / "message.htm").string()));
    }
    QImage image(const QString& address) {
        // Asks the document for the image at the address, which is resolved relative to the
        // transcript file, so "img/0.gif" means the picture beside message.htm. A null image means
        // nothing was loaded.
        return qvariant_cast<QImage>(view_.document()->resource(QTextDocument::ImageResource, QUrl(address)));
    }

    TemporaryFolder folder_;
    fs::path root_;
    TranscriptView view_{&from_gbk_bytes};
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
    // The file changes without a new address, and the view must keep showing the bytes it read
    // before.
    ASSERT_NE(write_whole_file(root_ / "message.htm", "<p>three</p>"), 0);
    EXPECT_EQ(view_.toPlainText(), QStringLiteral("two")) << "the view reads only on an address write";
}

TEST_F(TranscriptViewTest, LoadsOnlyLocalFilesUnderTheAllowedFolder) {
    save_picture(root_ / "img" / "0.gif", Qt::red);
    save_picture(folder_.path() / "outside" / "secret.gif", Qt::green);
    // A link inside the allowed folder that points outside it, so a path that looks local leads to
    // a file the view must not load.
    fs::create_symlink(folder_.path() / "outside" / "secret.gif", root_ / "img" / "link.gif");
    const QString outside = QString::fromStdString((folder_.path() / "outside" / "secret.gif").string());
    show("<p><img src=img/0.gif /></p>");
    struct Case {
        const char* name;
        QString address;
        bool loads;
    };
    // Each address paired with whether it may load: only the relative file beside the transcript
    // does.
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
    // Red confirms that the picture which loaded came from root_'s img folder, not from the green
    // file outside.
    EXPECT_EQ(image("img/0.gif").pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(TranscriptViewTest, RefusesAFileOutsideTheAllowedFolder) {
    const fs::path outside = folder_.path() / "elsewhere.htm";
    ASSERT_NE(write_whole_file(outside, "<p>not shown</p>"), 0);
    view_.set_address(QString::fromStdString(outside.string()));
    // The view refuses the file, so its document stays empty.
    EXPECT_EQ(view_.toPlainText(), QString());
}

TEST_F(TranscriptViewTest, FollowsNoLink) {
    show("<p><a href=\"http://127.0.0.1:9/\">there</a></p>");
    // Both link-following switches are off, so a click on the anchor opens nothing.
    EXPECT_FALSE(view_.openLinks());
    EXPECT_FALSE(view_.openExternalLinks());
}

// A line shows the names and the text in the colours it carries, and the
// load prints no warning about them.
TEST_F(TranscriptViewTest, ShowsEveryColourALineCarries) {
    FormatState format;
    set_format_defaults(format);
    // Uses the same packing as the colour picker, with red in the lowest byte, so the text must
    // come out as (103,154,218).
    format.colour_text = colour_to_rgb_text(0xDA9A67);
    // Collects warnings printed while the view loads, and none may appear.
    WarningCatcher catcher;
    show(build_chat_line(format, "hello"));
    EXPECT_EQ(catcher.warnings, std::vector<std::string>());
    // The two name fragments must show in the colours the line carries: one blue, the other red.
    EXPECT_EQ(colour_of(*view_.document(), QStringLiteral("我")), QColor(0, 0, 255));
    EXPECT_EQ(colour_of(*view_.document(), QStringLiteral("陌生人")), QColor(255, 0, 0));
    EXPECT_EQ(colour_of(*view_.document(), QStringLiteral("hello")), QColor(103, 154, 218));
    // The file keeps its own bytes.
    EXPECT_EQ(read_whole_file(root_ / "message.htm"), build_chat_line(format, "hello"));
}

// The transcript grows by lines in front, is reset, is rewritten by someone
// else, disappears and comes back, and is shown from another path. After
// every step the view's document is the one a fresh full load of the file
// gives; where only lines were put in front of what was shown, the view kept
// the blocks it had, and otherwise it loaded the file whole. Either way it
// stands at the top, as a full load leaves it.
TEST_F(TranscriptViewTest, LinesPutInFrontGiveTheDocumentOfAFullLoad) {
    // Two pictures that the lines below refer to; the view is shown so that its document gets laid
    // out.
    save_picture(root_ / "img" / "3.gif", Qt::red);
    save_picture(root_ / "img" / "12.gif", Qt::green);
    view_.resize(300, 200);
    view_.show();

    // Our lines are bold and carry a colour. The partner's lines are italic, underlined and size
    // 18, which gives the comparison several kinds of markup.
    FormatState own;
    set_format_defaults(own);
    own.bold_open = "<b>";
    own.bold_close = "</b>";
    own.colour_text = colour_to_rgb_text(0x3C14DC);
    FormatState peer;
    set_format_defaults(peer);
    peer.italic_open = "<i>";
    peer.italic_close = "</i>";
    peer.underline_open = "<u>";
    peer.underline_close = "</u>";
    peer.size_text = "18";
    const auto own_line = [&](const std::string& text) { return build_chat_line(own, gbk(text)); };
    // Built the way a stored received line is: restricted and then swapped, as the chat core
    // stores it.
    const auto received_line = [&](const std::string& text) {
        return swap_perspective(restrict_line_markup(build_chat_line(peer, gbk(text))));
    };

    using Change = std::function<std::optional<std::string>(const std::string&)>;
    // A Change maps the file's current bytes to new bytes: in_front prepends a line, whole
    // replaces the content, and nullopt removes the file.
    const auto in_front = [](std::string line) -> Change {
        return [line](const std::string& now) { return line + now; };
    };
    const auto whole = [](std::string content) -> Change {
        return [content](const std::string&) { return content; };
    };
    std::string before_it_went;
    const fs::path transcript = root_ / "message.htm";
    const fs::path other = root_ / "other.htm";
    struct Step {
        const char* name;
        Change change;  // nothing: the file is removed
        bool kept;
        fs::path file;
    };
    // Each step says whether the view must keep the blocks it had. After unfinished markup, the
    // next line in front still loads whole, and only the line after that is kept again. Changes of
    // over 64 KiB, changed bytes, a removed file and a new path all load the file whole.
    const std::vector<Step> steps = {
        {"the welcome block alone", whole(welcome_block()), false, transcript},
        {"a line of its own in front", in_front(own_line("hello <img src=img/3.gif />")), true, transcript},
        {"a received line in front", in_front(received_line("你好 <img src=img/12.gif />")), true,
         transcript},
        {"two lines at once", in_front(own_line("a") + received_line("b")), true, transcript},
        {"a picture that is missing", in_front(own_line("<img src=img/99.gif />")), true, transcript},
        {"a picture floating at the side", in_front("<p><img src=img/3.gif style=float:right />x</p>"), true,
         transcript},
        {"quoted attributes, a margin, a colour",
         in_front("<p style=\"margin-top:30px\" align=center><font color='rgb(0,128,0)'>q</font></p>"), true,
         transcript},
        {"a lone lead byte inside a line", in_front("<p>a\x81</p>"), true, transcript},
        {"markup that is not whole paragraphs", in_front("<b>open"), false, transcript},
        {"a line in front of it", in_front(own_line("after")), false, transcript},
        {"a line in front of that", in_front(own_line("after that")), true, transcript},
        {"text after the paragraph", in_front("<p>x</p>tail"), true, transcript},
        {"a line ending in a lead byte", in_front("<p>x</p>\x81"), true, transcript},
        {"a line in front of that", in_front(own_line("y")), true, transcript},
        {"an empty paragraph", in_front("<p></p>"), true, transcript},
        {"a line in front of the empty paragraph", in_front(own_line("e")), true, transcript},
        {"a table", in_front("<table><tr><td>t</td></tr></table>"), false, transcript},
        {"a '<' in the text", in_front("<p>1 < 2</p>"), false, transcript},
        {"nothing in front", in_front(""), true, transcript},
        {"a reset", whole(welcome_block()), false, transcript},
        {"a line after the reset", in_front(own_line("again")), true, transcript},
        {"more than a few lines at once",
         [&](const std::string& now) {
             // Keeps adding lines until more than 64 * 1024 bytes stand in front; the step expects
             // a full load.
             std::string lines;
             while (lines.size() <= 64 * 1024) lines += own_line("many");
             return lines + now;
         },
         false, transcript},
        {"a line in front of them", in_front(own_line("after many")), true, transcript},
        {"lines in front of bytes someone changed",
         [&](const std::string& now) {
             // Alters one byte in the middle of what is shown, so the old bytes no longer stand
             // unchanged behind the new line; the step expects a full load.
             std::string changed = now;
             changed[changed.size() / 2] = 'X';
             return own_line("z") + changed;
         },
         false, transcript},
        {"the file gone",
         [&](const std::string& now) -> std::optional<std::string> {
             // Keeps the bytes so that the next step can write them back behind a new line.
             before_it_went = now;
             return std::nullopt;
         },
         false, transcript},
        {"back, with a line in front of what it held",
         [&](const std::string&) { return own_line("back") + before_it_went; }, false, transcript},
        {"a line in front again", in_front(own_line("and again")), true, transcript},
        {"another file, with a line in front of the same bytes",
         [&](const std::string&) { return own_line("elsewhere") + read_whole_file(transcript).value_or(""); },
         false, other},
        {"a line in front of that file", in_front(received_line("there")), true, other},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Blocks are marked before the change, so kept_blocks afterwards counts those that
        // survived: all of them for a kept step, none otherwise.
        const int shown = mark_blocks(*view_.document());
        // Scrolls to the bottom first, so a value of 0 afterwards shows that the view moved back
        // to the top.
        view_.verticalScrollBar()->setValue(view_.verticalScrollBar()->maximum());
        // A missing file is read as an empty string, so the change after the removal step starts
        // from nothing.
        const std::optional<std::string> content = step.change(read_whole_file(step.file).value_or(""));
        if (content) {
            ASSERT_NE(write_whole_file(step.file, *content), 0);
        } else {
            fs::remove(step.file);
        }
        const QString address = QString::fromStdString(step.file.string());
        view_.set_address(address);

        // A fresh view loads the same file whole and serves as the judge; document_difference must
        // come back empty.
        TranscriptView fresh(&from_gbk_bytes);
        fresh.set_allowed_folder(QString::fromStdString(root_.string()));
        fresh.set_address(address);
        EXPECT_EQ(document_difference(*view_.document(), *fresh.document()), "");
        EXPECT_EQ(kept_blocks(*view_.document()), step.kept ? shown : 0);
        EXPECT_EQ(view_.verticalScrollBar()->value(), 0);
        EXPECT_EQ(view_.textCursor().position(), 0);
        EXPECT_FALSE(view_.textCursor().hasSelection());
        // Asking for the document size makes Qt lay the document out before the next step.
        view_.document()->documentLayout()->documentSize();
    }
    // After every step the received line's picture still resolves to the green file.
    EXPECT_EQ(image("img/12.gif").pixelColor(5, 5), QColor(Qt::green));
}

TEST(HtmlColourAttributes, RewritesRgbColoursOfFontTagsOnly) {
    // Only the color attributes of font tags are rewritten, as hex. Components above 255 clamp to
    // ff, so rgb(300,0,99999999999) becomes #ff00ff. Text between tags, other elements, CSS,
    // colour names and an rgb() with two components stay as they are.
    struct Case {
        const char* name;
        QString html;
        QString expected;
    };
    // clang-format off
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
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(translate_rgb_colour_attributes(c.html), c.expected);
    }
}

TEST(HtmlFontAttributes, ShowsTheFamiliesTheMapNamesInFacesAndStyles) {
    // Maps two families to other names and returns any other family unchanged, so the cases show
    // which names are rewritten.
    const ShownFace shown = [](const QString& family) {
        if (family == QStringLiteral("黑体")) return QStringLiteral("Sans Serif");
        if (family == QStringLiteral("宋体")) return QStringLiteral("Plain");
        return family;
    };
    struct Case {
        const char* name;
        QString html;
        QString expected;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"an unquoted face", "<font face=黑体 color=rgb(0,0,255)>a</font>", "<font face=\"Sans Serif\" color=#0000ff>a</font>"},
        {"a quoted face", "<FONT FACE='宋体'>a</FONT>", "<FONT FACE=\"Plain\">a</FONT>"},
        {"a list of faces", "<font face=\"黑体, Arial\">", "<font face=\"Sans Serif,Arial\">"},
        {"a face the map keeps", "<font face=宋体－PUA size=3>", "<font face=宋体－PUA size=3>"},
        {"a face outside a font tag", "<span face=黑体>", "<span face=黑体>"},
        {"a style in single quotes", "<div style='color:rgb(1,2,3);font-family:黑体;'>a</div>",
         "<div style='color:rgb(1,2,3);font-family:\"Sans Serif\";'>a</div>"},
        {"a style in double quotes", "<p style=\"font-family: 'x', 宋体\">", "<p style=\"font-family: 'x','Plain'\">"},
        {"a style without quotes", "<span style=font-family:黑体;>", "<span style=font-family:黑体;>"},
        {"a style of other properties", "<span style='font-size:12pt;'>黑体</span>", "<span style='font-size:12pt;'>黑体</span>"},
        {"text between tags", "<p>face=黑体 font-family:黑体</p>", "<p>face=黑体 font-family:黑体</p>"},
        {"a name with a quote is left", "<font face='黑体' title=\"a'b\">", "<font face=\"Sans Serif\" title=\"a'b\">"},
        {"an unclosed tag", "<font face=黑体", "<font face=\"Sans Serif\""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(translate_font_attributes(c.html, shown), c.expected);
    }
    // Without a map, only the colours change.
    EXPECT_EQ(translate_font_attributes(cases.front().html, {}),
              translate_rgb_colour_attributes(cases.front().html));
}

}  // namespace
}  // namespace mivvo::testing
