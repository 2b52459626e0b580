/*
 * Drives the main window's tray behaviour through its minimise and idle buttons, its tray menu
 * items and its tray icon signals, then checks the window's size, position and visibility and the
 * icon's state. Each test starts a window through WindowFixture with a homepage address and a
 * notification-area probe that reports a tray host. Tests that need no host replace that probe.
 * Menu items are looked up by their exact caption text. ResizeLog records resize events so a test
 * can check the order in which width and height are written.
 */
#include <QCursor>
#include <QMenu>
#include <QTest>

#include "core/gbk_codec.h"
#include "shell/toolkit/image_button.h"
#include "shell/tray_menu.h"
#include "tests/shell/message_box_watcher.h"
#include "tests/shell/qt_printers.h"
#include "tests/shell/window_fixture.h"

namespace mivvo::testing {
namespace {

namespace n = design_name;

class TrayMenuTest : public WindowFixture {
protected:
    void SetUp() override {
        Settings settings;
        // HomepageAndHelpBoxesShowTheirTexts expects this address inside the homepage box text.
        settings.homepage_address = "https://example.org/get";
        start(settings);
        // A desktop with a notification area, whatever the test's own has.
        tray().set_notification_area_probe([] { return true; });
    }
    ShapedWindow& w() { return window().window(); }
    QAction& item(const char* caption) {
        for (QAction* action : tray_menu().actions())
            if (action->text() == QString::fromUtf8(caption)) return *action;
        // A missing caption records a failure but still hands back the first action, so the caller
        // has a reference to trigger.
        ADD_FAILURE() << "no tray menu item " << caption;
        return *tray_menu().actions().front();
    }
    // Clicks the window's own minimise button, as a user would.
    void minimise() { QTest::mouseClick(&control<ImageButton>(n::minimise_button), Qt::LeftButton); }
};

// Records the size writes on a shown widget, in order (a hidden one gets
// only the last, once shown).
class ResizeLog final : public QObject {
public:
    explicit ResizeLog(QWidget& w) { w.installEventFilter(this); }
    std::vector<QSize> sizes;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) sizes.push_back(static_cast<QResizeEvent*>(event)->size());
        // Returning false lets the window still handle every resize; the filter only observes.
        return false;
    }
};

TEST_F(TrayMenuTest, MinimiseShrinksTheShownWindowAndAddsTheIcon) {
    EXPECT_FALSE(tray().icon().isVisible());
    ResizeLog log(w());
    minimise();
    EXPECT_EQ(w().size(), QSize(0, 0));
    EXPECT_TRUE(w().isVisible());
    // Shrinking keeps the top-left corner where the fixture put it.
    EXPECT_EQ(w().pos(), QPoint(50, 50));
    EXPECT_EQ(log.sizes, std::vector<QSize>({QSize(689, 0), QSize(0, 0)}));  // the height first
    EXPECT_TRUE(tray().icon().isVisible());
    EXPECT_EQ(tray().icon().toolTip(), QStringLiteral("Mivvo"));
    EXPECT_FALSE(tray().icon().icon().isNull());
}

// With nowhere to put the icon, shrinking would lose the window: it is
// minimised instead, and comes back when the platform shows it again.
TEST_F(TrayMenuTest, WithoutANotificationAreaMinimiseMinimises) {
    // Captured by reference, so setting it further down changes the probe's answer without
    // installing a new probe.
    bool area = false;
    tray().set_notification_area_probe([&area] { return area; });
    // Two rounds check that a restored window minimises again in the same way.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        minimise();
        EXPECT_TRUE(w().isMinimized());
        EXPECT_EQ(w().size(), QSize(689, 588));
        EXPECT_FALSE(tray().icon().isVisible());
        // What the task bar asks for.
        w().setWindowState(w().windowState() & ~Qt::WindowMinimized);
        EXPECT_FALSE(w().isMinimized());
        EXPECT_TRUE(w().isVisible());
        EXPECT_EQ(w().geometry(), QRect(50, 50, 689, 588));
    }
    area = true;  // a tray host has started meanwhile
    minimise();
    EXPECT_FALSE(w().isMinimized());
    EXPECT_EQ(w().size(), QSize(0, 0));
    EXPECT_TRUE(tray().icon().isVisible());
}

TEST_F(TrayMenuTest, EachMinimiseAddsTheIconAgain) {
    minimise();
    item("显示Mivvo").trigger();
    EXPECT_TRUE(tray().icon().isVisible()) << "showing the window leaves the icon";
    tray().icon().hide();
    tray().icon().setToolTip("lost");
    minimise();
    EXPECT_TRUE(tray().icon().isVisible());
    EXPECT_EQ(tray().icon().toolTip(), QStringLiteral("Mivvo"));
}

TEST_F(TrayMenuTest, ShowAndHideWriteWidthHeightThenVisibility) {
    struct Step {
        const char* item;
        QSize size;
        bool visible;
        std::vector<QSize> writes;
    };
    // The steps run on one window in turn. The first hide writes the width first, giving 0x588,
    // then the height, giving 0x0. A second hide finds the size already 0x0 and writes nothing.
    // The hidden window then gets only 689x588 once shown, and a second show writes nothing.
    const std::vector<Step> steps = {
        {"隐藏Mivvo", {0, 0}, false, {{0, 588}, {0, 0}}},
        {"隐藏Mivvo", {0, 0}, false, {}},
        {"显示Mivvo", {689, 588}, true, {{689, 588}}},
        {"显示Mivvo", {689, 588}, true, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.item);
        // A fresh log for each step, so earlier writes are not counted.
        ResizeLog log(w());
        item(s.item).trigger();
        EXPECT_EQ(w().size(), s.size);
        EXPECT_EQ(w().isVisible(), s.visible);
        EXPECT_EQ(w().pos(), QPoint(50, 50));
        EXPECT_EQ(log.sizes, s.writes);
    }
    EXPECT_FALSE(tray().icon().isVisible()) << "neither adds the icon";
}

TEST_F(TrayMenuTest, ActivationGivesBackTheSizeButNeverShows) {
    minimise();
    // Gives back 689x588 whether the window is shown or not, and leaves its visibility as it was.
    window().run(restore_window_size);
    EXPECT_EQ(w().size(), QSize(689, 588));
    EXPECT_TRUE(w().isVisible());

    item("隐藏Mivvo").trigger();
    window().run(restore_window_size);
    EXPECT_EQ(w().size(), QSize(689, 588));
    EXPECT_FALSE(w().isVisible());
}

TEST_F(TrayMenuTest, ActivatingTheShrunkWindowRestoresIt) {
    minimise();
    // Emitting the signal directly stands in for the platform activating the shrunk window.
    emit w().activated();
    EXPECT_EQ(w().size(), QSize(689, 588));
}

TEST_F(TrayMenuTest, AnyTrayActionPopsTheMenuUpAtTheCursor) {
    minimise();
    for (const auto reason :
         {QSystemTrayIcon::Trigger, QSystemTrayIcon::Context, QSystemTrayIcon::DoubleClick}) {
        SCOPED_TRACE(static_cast<int>(reason));
        // The cursor is moved before each emit so the menu's position can be compared with a known
        // point. The menu is hidden afterwards so the next reason has to pop it up again.
        QCursor::setPos(QPoint(300, 200));
        emit tray().icon().activated(reason);
        QMenu& menu = tray_menu();
        // Waits until the menu is shown and stops the test if it never is.
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
        EXPECT_EQ(menu.pos(), QPoint(300, 200));
        menu.hide();
    }
}

TEST_F(TrayMenuTest, HomepageAndHelpBoxesShowTheirTexts) {
    MessageBoxWatcher boxes;
    item("Mivvo主页").trigger();
    item("Mivvo帮助").trigger();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("欢迎登陆Mivvo官方主页"));
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Mivvo官方下载主页：https://example.org/get"));
    EXPECT_EQ(boxes.boxes[1].title, QStringLiteral("Mivvo使用帮助"));
    // Splitting on newlines compares each of the three help lines on its own. The two shortcut
    // lines use different plus and colon characters, kept as they are.
    const QStringList lines = boxes.boxes[1].text.split('\n');
    EXPECT_EQ(lines, QStringList({QStringLiteral("Mivvo快捷方式："), QStringLiteral("Alt＋S：发送聊天信息"),
                                  QStringLiteral("Alt+C:重新寻找陌生人")}));
}

TEST_F(TrayMenuTest, IdleButtonDoesNothing) {
    auto& idle = control<ImageButton>(n::idle_button);
    QTest::mouseClick(&idle, Qt::LeftButton);
    EXPECT_EQ(w().size(), QSize(689, 588));
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(tray().icon().isVisible());
}

}  // namespace
}  // namespace mivvo::testing
