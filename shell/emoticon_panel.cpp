#include "shell/emoticon_panel.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include "core/chat_line.h"
#include "shell/gbk_text.h"
#include "shell/main_window.h"
#include "shell/toolkit/icon_list.h"
#include "shell/toolkit/input_events.h"

namespace mivvo {
namespace {

namespace n = design_name;

void set_panel_visible(MainWindow& window, bool visible) {
    window.control<QWidget>(n::emoticon_frame).setVisible(visible);
    window.control<IconList>(n::emoticon_list).setVisible(visible);
}

}  // namespace

void toggle_emoticon_panel(MainWindow& window, const EventArguments&) {
    // The frame's own state is the panel's: the window may be hidden meanwhile.
    set_panel_visible(window, window.control<QWidget>(n::emoticon_frame).isHidden());
}

void append_emoticon_code(MainWindow& window, const EventArguments&) {
    const auto& list = window.control<IconList>(n::emoticon_list);
    const QString caption = list.item_caption(list.selected_index());
    auto& input = window.control<QPlainTextEdit>(n::input_box);
    // At the very end, whatever the caret or the selection; they stay as
    // they were, and the user's undo history keeps the insertion.
    QTextCursor end(input.document());
    end.movePosition(QTextCursor::End);
    end.insertText(from_gbk(emoticon_code(to_gbk(caption))));
    set_panel_visible(window, false);
}

void track_emoticon_hover(MainWindow& window, const EventArguments& at) {
    auto& list = window.control<IconList>(n::emoticon_list);
    if (window.emoticon_captured != 1) {
        capture_mouse(*list.mouse_target());
        window.emoticon_captured = 1;
        return;
    }
    // Strictly inside: the list's own edge counts as outside.
    const bool inside = at.x > 0 && at.x < list.width() && at.y > 0 && at.y < list.height();
    if (inside) return;
    release_mouse();
    window.emoticon_captured = 0;
    set_panel_visible(window, false);
}

}  // namespace mivvo
