/*
 * Checks the main window against its design table: placement, parentage, initial visibility and
 * enabled state, stacking order, focus policy, initial control values, dragging and the tray menu.
 * Some tests build a MainWindow directly without start(), to see the state at creation. Others
 * call start() to see the running window. Each control is found through control<T>() by its design
 * name.
 */
#include <QComboBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <set>
#include <variant>

#include "shell/gbk_text.h"
#include "shell/toolkit/colour_picker.h"
#include "shell/toolkit/icon_list.h"
#include "shell/toolkit/image_button.h"
#include "shell/toolkit/picture_widgets.h"
#include "shell/toolkit/transcript_view.h"
#include "tests/shell/qt_printers.h"
#include "tests/shell/window_fixture.h"

namespace mivvo::testing {
namespace {

namespace n = design_name;

// All setup comes from WindowFixture; each test chooses whether to start() or only build the
// window.
class MainWindowTest : public WindowFixture {};

TEST_F(MainWindowTest, WindowIsBorderlessAtItsDesignPlaceAndSize) {
    start();
    ShapedWindow& w = window().window();
    EXPECT_EQ(w.objectName(), QStringLiteral("main_window"));
    // The window sits at 50,50 and is 689 by 588 pixels.
    EXPECT_EQ(w.geometry(), QRect(50, 50, 689, 588));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Mivvo"));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.findChild<QMenuBar*>(), nullptr);
    EXPECT_FALSE(tray_menu().isVisible());
}

// The design table, row by row: geometry in the parent, parent, visibility
// and enabled state at creation (before start-up changes anything).
TEST_F(MainWindowTest, ControlsStandAsDesigned) {
    struct Row {
        std::string_view name;
        std::string_view parent;  // "" is the window
        QRect geometry;
        bool visible;
        bool enabled;
    };
    // Geometry is relative to the parent: toolbar children are placed inside the toolbar, and
    // everything else inside the window.
    const std::vector<Row> rows = {
        {n::emoticon_list, "", {190, 161, 470, 258}, false, true},
        {n::emoticon_frame, "", {187, 158, 476, 264}, false, true},
        {n::underline_button, n::toolbar, {239, 5, 18, 15}, true, true},
        {n::italic_button, n::toolbar, {208, 6, 20, 15}, true, true},
        {n::size_combo, n::toolbar, {116, 4, 49, 22}, true, true},
        {n::face_combo, n::toolbar, {6, 4, 100, 22}, true, true},
        {n::bold_button, n::toolbar, {176, 5, 21, 18}, true, true},
        {n::toolbar, "", {6, 392, 677, 30}, false, true},
        {n::minimise_button, "", {570, 0, 32, 23}, true, true},
        {n::idle_button, "", {601, 0, 32, 23}, true, false},
        {n::exit_button, "", {631, 0, 49, 26}, true, true},
        {n::count_label, "", {288, 543, 95, 37}, true, true},
        {n::status_label, "", {5, 544, 281, 36}, true, true},
        {n::search_button, "", {384, 546, 147, 30}, true, true},
        {n::send_button, "", {539, 547, 128, 30}, true, true},
        {n::toolbar_toggle, "", {598, 426, 25, 24}, true, true},
        {n::emoticon_toggle, "", {636, 422, 29, 25}, true, true},
        {n::colour_picker, n::toolbar, {269, 4, 84, 22}, true, true},
        {n::input_box, "", {6, 452, 677, 89}, true, true},
        {n::transcript_view, "", {6, 102, 676, 320}, true, true},
    };
    // Built but not loaded: the design state.
    window_ =
        std::make_unique<MainWindow>(ShellOptions{.program_folder = folder_.path(), .client = &client_});
    // Shown without start(), so later start-up changes to visibility and enabled state do not yet
    // apply.
    window().window().show();
    // The definition holds 21 controls and the table 20 rows, so one control is not checked here.
    EXPECT_EQ(main_window_definition().controls.size(), 21u);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name));
        auto& widget = control<QWidget>(row.name);
        EXPECT_EQ(widget.objectName(), from_utf8(row.name));
        EXPECT_EQ(widget.geometry(), row.geometry);
        QWidget* parent = row.parent.empty() ? &window().window() : &control<QWidget>(row.parent);
        EXPECT_EQ(widget.parentWidget(), parent);
        // isVisibleTo asks only about the widget relative to its parent, so the children of the
        // hidden toolbar still read visible.
        EXPECT_EQ(widget.isVisibleTo(parent), row.visible);
        EXPECT_EQ(widget.isEnabled(), row.enabled);
    }
}

// Every row of the definition lands in a place of its own among the typed
// controls, under its design name; with the window, the tray menu and the
// tray icon, the rows fill every place there is.
TEST_F(MainWindowTest, EveryControlLandsInItsPlaceUnderItsDesignName) {
    // With a connection of its own, so that the client has its place too;
    // never loaded, so it never connects.
    window_ = std::make_unique<MainWindow>(ShellOptions{.program_folder = folder_.path()});
    const WindowControls& controls = window().controls();
    std::set<const QObject*> placed;
    for (const ControlDefinition& row : main_window_definition().controls) {
        SCOPED_TRACE(std::string(row.name));
        // Each place is a pointer to a WindowControls member, whatever its type; .* reads that
        // member so all can be compared as QObject pointers.
        const QObject* object =
            std::visit([&](auto place) -> const QObject* { return controls.*place; }, row.place);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->objectName(), from_utf8(row.name));
        // insert reports false for an object already seen, which catches two rows pointing at the
        // same member.
        EXPECT_TRUE(placed.insert(object).second) << "a place holds two controls";
    }
    EXPECT_EQ(controls.main_window, &window().window());
    EXPECT_EQ(controls.tray_menu->objectName(), QStringLiteral("tray_menu"));
    EXPECT_NE(controls.tray_icon, nullptr);
    constexpr std::size_t k_places_outside_the_table = 3;
    // WindowControls must be made of pointers and nothing else, one per row plus the window, tray
    // menu and tray icon. With 21 rows that is 24 pointers, or 192 bytes with 8-byte pointers.
    // Together with the uniqueness check, this shows no member is left without a row.
    EXPECT_EQ(sizeof(WindowControls),
              (main_window_definition().controls.size() + k_places_outside_the_table) * sizeof(void*));
}

TEST_F(MainWindowTest, DesignValuesOfTheControls) {
    window_ =
        std::make_unique<MainWindow>(ShellOptions{.program_folder = folder_.path(), .client = &client_});
    for (std::string_view name : {n::bold_button, n::italic_button, n::underline_button, n::toolbar_toggle}) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(control<ImageButton>(name).tag(), QStringLiteral("1"));
        EXPECT_FALSE(control<ImageButton>(name).is_pressed());
    }
    for (std::string_view name : {n::bold_button, n::italic_button, n::underline_button})
        EXPECT_EQ(control<ImageButton>(name).kind(), ImageButton::Kind::two_state);
    EXPECT_EQ(control<ImageButton>(n::send_button).kind(), ImageButton::Kind::plain);

    auto& sizes = control<QComboBox>(n::size_combo);
    EXPECT_FALSE(sizes.isEditable());
    QStringList size_items;
    for (int i = 0; i < sizes.count(); ++i) size_items << sizes.itemText(i);
    EXPECT_EQ(size_items, QString("8 9 10 12 14 16 18 20 22 24 26 28 36 48").split(' '));
    // Index 1 picks the second entry, "9".
    EXPECT_EQ(sizes.currentIndex(), 1);

    auto& faces = control<QComboBox>(n::face_combo);
    EXPECT_TRUE(faces.isEditable());
    QStringList face_items;
    for (int i = 0; i < faces.count(); ++i) face_items << faces.itemText(i);
    EXPECT_EQ(face_items,
              QStringList({"新宋体", "宋体－PUA", "宋体", "楷体_GB2312", "黑体", "仿宋_GB2312", ""}));
    // The face list is editable and ends in an empty item; index -1 means no entry is selected.
    EXPECT_EQ(faces.currentIndex(), -1);

    EXPECT_EQ(control<PictureLabel>(n::status_label).text(), QStringLiteral("状态：准备就绪"));
    EXPECT_EQ(control<PictureLabel>(n::count_label).text(), QStringLiteral("在线人数：0"));
    auto& input = control<QPlainTextEdit>(n::input_box);
    EXPECT_EQ(input.toPlainText(), QString());
    EXPECT_EQ(input.font().pixelSize(), 12);
    EXPECT_EQ(control<IconList>(n::emoticon_list).count(), 0);
    EXPECT_EQ(control<TranscriptView>(n::transcript_view).address(), QString());
}

TEST_F(MainWindowTest, OnlyInputControlsTakeTheFocus) {
    start();
    for (const ControlDefinition& c : main_window_definition().controls) {
        // The tcp_client row is left out, as the check below asks for a widget.
        if (c.kind == ControlKind::tcp_client) continue;
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(control<QWidget>(c.name).focusPolicy() != Qt::NoFocus, takes_focus(c.kind));
    }
    // These pin takes_focus itself, so the loop cannot pass merely because the widgets and the
    // function agree on a wrong answer.
    EXPECT_FALSE(takes_focus(ControlKind::image_button));
    EXPECT_TRUE(takes_focus(ControlKind::edit_box));
}

// What lies on top where controls overlap: earlier in the definition is above.
TEST_F(MainWindowTest, EarlierControlsLieAboveLaterOnes) {
    start();
    // The emoticon panel and the toolbar start hidden, and childAt skips hidden widgets, so they
    // are shown first.
    control<QWidget>(n::emoticon_frame).show();
    control<QWidget>(n::emoticon_list).show();
    control<QWidget>(n::toolbar).show();
    ShapedWindow& w = window().window();
    struct Case {
        const char* name;
        QPoint at;  // in the window
        std::string_view on_top;
    };
    // Each point lies where two controls overlap. For example, 601,5 is inside both minimise (x
    // 570 to 601) and idle (x from 601). Similarly, 188,300 lies inside the frame, which starts at
    // x 187, but left of the list, which starts at x 190.
    const std::vector<Case> cases = {
        {"list above its frame", {300, 300}, n::emoticon_list},
        {"frame band shows around the list", {188, 300}, n::emoticon_frame},
        {"panel above the toolbar", {300, 400}, n::emoticon_list},
        {"toolbar above the transcript view", {100, 400}, n::toolbar},
        {"minimise above the idle button", {601, 5}, n::minimise_button},
        {"idle above exit", {632, 5}, n::idle_button},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* hit = w.childAt(c.at);
        ASSERT_NE(hit, nullptr);
        QWidget* named = &control<QWidget>(c.on_top);
        // The hit may be a child of the named control, such as an inner widget, so a hit on any
        // descendant also counts.
        EXPECT_TRUE(hit == named || named->isAncestorOf(hit)) << hit->objectName().toStdString();
    }
}

// The window is dragged by its face above the transcript view, never by a
// control: the status line passes presses on, and is still no handle.
TEST_F(MainWindowTest, DraggedByItsBackgroundOnly) {
    start();
    ShapedWindow& w = window().window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    int system_moves = 0;
    // The system move is replaced by a counter that reports success, so a drag is counted instead
    // of moving the real window.
    w.set_system_move([&] { return ++system_moves, true; });
    const QPoint far(30, 0);
    const QPoint on_status = control<QWidget>(n::status_label).geometry().center();
    // 300,50 is on the window face above the transcript view, which starts at y 102, and should
    // start one move. The status label centre should start none.
    for (const auto& [at, moves] : {std::pair(QPoint(300, 50), 1), std::pair(on_status, 0)}) {
        SCOPED_TRACE(at.y());
        system_moves = 0;
        QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseMove(w.windowHandle(), at + far);
        QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, at + far);
        EXPECT_EQ(system_moves, moves);
    }
}

TEST_F(MainWindowTest, TrayMenuHoldsItsSixItems) {
    start();
    QMenu& menu = tray_menu();
    EXPECT_EQ(menu.title(), QStringLiteral("文件"));
    QStringList captions;
    for (QAction* action : menu.actions()) {
        EXPECT_TRUE(action->isVisible());
        EXPECT_TRUE(action->isEnabled());
        EXPECT_TRUE(action->shortcut().isEmpty());
        // Separators have no caption, so they are listed as "-" to keep their position in the
        // order.
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(captions, QStringList({"显示Mivvo", "隐藏Mivvo", "Mivvo主页", "Mivvo帮助", "-", "退出Mivvo"}));
}

}  // namespace
}  // namespace mivvo::testing
