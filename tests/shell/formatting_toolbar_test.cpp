/*
 * Tests the formatting toolbar: the style buttons, the size and face combos, the colour picker,
 * and the toggle that shows the toolbar and resizes the transcript view. Each choice writes into
 * the core's FormatState. send types into the input box, clicks the send button and reads the
 * newest line from the transcript file, so the tests check both the state and the line
 * build_chat_line makes from it. pair() runs first in the tests that send, since the input box is
 * disabled before pairing.
 */
#include <QAbstractItemView>
#include <QColorDialog>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "core/chat_line.h"
#include "core/text.h"
#include "core/whole_file.h"
#include "shell/toolkit/colour_picker.h"
#include "shell/toolkit/image_button.h"
#include "shell/toolkit/transcript_view.h"
#include "tests/shell/qt_printers.h"
#include "tests/shell/window_fixture.h"

namespace mivvo::testing {
namespace {

namespace n = design_name;

class FormattingToolbarTest : public WindowFixture {
protected:
    void SetUp() override { start(); }

    void click(std::string_view name) { QTest::mouseClick(&control<QWidget>(name), Qt::LeftButton); }

    void show_toolbar() {
        // The toggle is clicked only when the toolbar is hidden, because clicking it while shown
        // would hide it.
        if (control<QWidget>(n::toolbar).isHidden()) click(n::toolbar_toggle);
        ASSERT_TRUE(control<QWidget>(n::toolbar).isVisible());
    }

    // Picks an item the way the user does: from the open list, moving to
    // the item and pressing Enter.
    void choose_item(std::string_view combo_name, int index) {
        auto& combo = control<QComboBox>(combo_name);
        combo.showPopup();
        QAbstractItemView* list = combo.view();
        ASSERT_TRUE(list->isVisible());
        // Moving to the item in the open list and pressing Return commits it the way a user pick
        // does, rather than setting the combo's index directly.
        list->setCurrentIndex(list->model()->index(index, 0));
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_FALSE(list->isVisible());
        ASSERT_EQ(combo.currentIndex(), index);
    }

    // Types and sends a line with the send button; gives the newest line of
    // the transcript file.
    std::string send(const QString& text) {
        QTest::keyClicks(&control<QPlainTextEdit>(n::input_box), text);
        click(n::send_button);
        // The newest line comes first in the file, so it ends at the first "</p>", whose four
        // characters are kept.
        const std::string transcript = read_whole_file(folder_.path() / "message.htm").value_or("");
        return transcript.substr(0, transcript.find("</p>") + 4);
    }
};

// Two clicks bring a style back to off; the line sent in between carries
// its tags, the lines before and after do not.
TEST_F(FormattingToolbarTest, StyleButtonsWrapTheTextWhileOn) {
    struct Case {
        std::string_view button;
        // Pointers to members let one loop check each style's open and close strings.
        std::string FormatState::*open;
        std::string FormatState::*close;
        std::string on_open, on_close;
    };
    const std::vector<Case> cases = {
        {n::bold_button, &FormatState::bold_open, &FormatState::bold_close, "<b>", "</b>"},
        {n::italic_button, &FormatState::italic_open, &FormatState::italic_close, "<i>", "</i>"},
        {n::underline_button, &FormatState::underline_open, &FormatState::underline_close, "<u>", "</u>"},
    };
    pair();
    show_toolbar();
    const FormatState& format = window().core().format;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button));
        auto& button = control<ImageButton>(c.button);
        EXPECT_NE(send("before").find(">before</font>"), std::string::npos);

        click(c.button);
        EXPECT_TRUE(button.is_pressed());
        // The tag reads "2" while a style is on and "1" while it is off.
        EXPECT_EQ(button.tag(), QStringLiteral("2"));
        EXPECT_EQ(format.*c.open, c.on_open);
        EXPECT_EQ(format.*c.close, c.on_close);
        const std::string on_line = send("on");
        // The sent line must equal what build_chat_line makes from the current state and must
        // contain the text wrapped in this style's tags.
        EXPECT_EQ(on_line, build_chat_line(format, "on"));
        EXPECT_NE(on_line.find(c.on_open + "on" + c.on_close), std::string::npos);

        click(c.button);
        EXPECT_FALSE(button.is_pressed());
        EXPECT_EQ(button.tag(), QStringLiteral("1"));
        EXPECT_EQ(format.*c.open, "");
        EXPECT_EQ(format.*c.close, "");
        EXPECT_NE(send("after").find(">after</font>"), std::string::npos);
    }
}

TEST_F(FormattingToolbarTest, StylesNestBoldItalicUnderlineWhateverTheOrder) {
    pair();
    show_toolbar();
    click(n::underline_button);
    click(n::bold_button);
    click(n::italic_button);
    // Whatever order the buttons are clicked in, the tags nest in the fixed order bold, italic,
    // underline.
    EXPECT_NE(send("x").find("<b><i><u>x</u></i></b>"), std::string::npos);
}

TEST_F(FormattingToolbarTest, AnyTagButExactlyOneCountsAsOn) {
    show_toolbar();
    auto& bold = control<ImageButton>(n::bold_button);
    // Every tag other than exactly "1" counts as on, including the empty tag, "1 " with a blank,
    // and "x". So each click turns the style off and sets the tag to "1".
    for (const QString& tag : {QStringLiteral("2"), QString(), QStringLiteral("1 "), QStringLiteral("x")}) {
        SCOPED_TRACE(tag.toStdString());
        bold.set_tag(tag);
        bold.set_pressed(true);
        window().core().format.bold_open = "<b>";
        click(n::bold_button);
        EXPECT_EQ(bold.tag(), QStringLiteral("1"));
        EXPECT_FALSE(bold.is_pressed());
        EXPECT_EQ(window().core().format.bold_open, "");
    }
}

TEST_F(FormattingToolbarTest, ToolbarToggleAlternatesTheViewHeight) {
    auto& toolbar = control<QWidget>(n::toolbar);
    auto& view = control<TranscriptView>(n::transcript_view);
    auto& toggle = control<ImageButton>(n::toolbar_toggle);
    struct Step {
        bool toolbar_shown;
        int view_height;
        const char* tag;
    };
    const std::vector<Step> steps = {
        {true, 290, "2"}, {false, 320, "1"}, {true, 290, "2"}, {false, 320, "1"}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        click(n::toolbar_toggle);
        EXPECT_EQ(toolbar.isVisible(), steps[i].toolbar_shown);
        EXPECT_EQ(control<QWidget>(n::size_combo).isVisible(), steps[i].toolbar_shown);
        EXPECT_EQ(view.height(), steps[i].view_height);
        EXPECT_EQ(view.width(), 676);
        EXPECT_EQ(toggle.tag(), QString::fromLatin1(steps[i].tag));
    }
}

TEST_F(FormattingToolbarTest, FontSizeReachesTheInputBoxAndTheLines) {
    show_toolbar();
    auto& input = control<QPlainTextEdit>(n::input_box);
    ASSERT_FALSE(input.isEnabled()) << "the size reaches the box before pairing too";
    const QString face = input.font().family();
    // The size changes the box's point size but keeps its family, and it neither enables nor
    // focuses the box.
    choose_item(n::size_combo, 5);  // "16"
    EXPECT_EQ(input.font().pointSize(), 16);
    EXPECT_EQ(input.font().family(), face);
    EXPECT_EQ(window().core().format.size_text, "16");
    EXPECT_FALSE(input.isEnabled());
    EXPECT_FALSE(input.hasFocus());
}

TEST_F(FormattingToolbarTest, FontFaceReachesOnlyTheLines) {
    pair();
    show_toolbar();
    auto& input = control<QPlainTextEdit>(n::input_box);
    const QFont before = input.font();
    choose_item(n::face_combo, 4);  // "黑体"
    EXPECT_EQ(window().core().format.face_text, gbk("黑体"));
    // The face changes only the format of sent lines; the input box keeps the font it had.
    EXPECT_EQ(input.font(), before);

    // The empty seventh face leaves every font element of a line with an empty face.
    choose_item(n::face_combo, 6);
    EXPECT_EQ(window().core().format.face_text, "");
    const std::string line = send("x");
    EXPECT_EQ(line, build_chat_line(window().core().format, "x"));
    // split_text gives one more piece than there are matches, so this finds five "face="
    // occurrences. Each is followed directly by a blank or by ">", so every face value is empty.
    EXPECT_EQ(split_text(line, "face=").size() - 1, 5u);
    EXPECT_EQ(split_text(line, "face= ").size() - 1 + split_text(line, "face=>").size() - 1, 5u);
}

TEST_F(FormattingToolbarTest, ColourReachesTheInputBoxAndTheLines) {
    show_toolbar();
    // The colour dialog is modal, so the answer is queued before the click and runs inside the
    // dialog's event loop.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(QColor(103, 154, 218));
        dialog->accept();
    });
    click(n::colour_picker);
    // The picker packs the colour with red in the low byte, so 103, 154, 218 becomes 0xDA9A67.
    EXPECT_EQ(control<ColourPicker>(n::colour_picker).colour(), 0xDA9A67u);
    EXPECT_EQ(window().core().format.colour_text, "rgb(103,154,218)");
    auto& input = control<QPlainTextEdit>(n::input_box);
    EXPECT_EQ(input.palette().color(QPalette::Active, QPalette::Text), QColor(103, 154, 218));
    // The text colour is set for the disabled state too, so the colour shows in the box before
    // pairing, while the box is disabled.
    EXPECT_EQ(input.palette().color(QPalette::Disabled, QPalette::Text), QColor(103, 154, 218));
}

TEST_F(FormattingToolbarTest, ChoicesStayInForceWhileTheToolbarIsHidden) {
    pair();
    show_toolbar();
    click(n::bold_button);
    choose_item(n::size_combo, 0);  // "8"
    // Hiding the toolbar leaves bold and size 8 in force for the next line sent.
    click(n::toolbar_toggle);
    ASSERT_FALSE(control<QWidget>(n::bold_button).isVisible());
    const std::string line = send("x");
    EXPECT_NE(line.find("<b>x</b>"), std::string::npos);
    EXPECT_NE(line.find("font-size:8pt"), std::string::npos);
}

}  // namespace
}  // namespace mivvo::testing
