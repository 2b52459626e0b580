#include "shell/emoticon_panel.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include "core/chat_line.h"
#include "shell/gbk_text.h"
#include "shell/toolkit/icon_list.h"
#include "shell/toolkit/input_events.h"
#include "shell/toolkit/picture_widgets.h"

namespace mivvo {
namespace {

void set_panel_visible(const WindowControls& controls, bool visible) {
    controls.emoticon_frame->setVisible(visible);
    controls.emoticon_list->setVisible(visible);
}

}  // namespace

void toggle_emoticon_panel(HandlerContext& context, const EventArguments&) {
    // The frame's own state is the panel's: the window may be hidden meanwhile.
    set_panel_visible(context.controls, context.controls.emoticon_frame->isHidden());
}

void append_emoticon_code(HandlerContext& context, const EventArguments&) {
    const IconList& list = *context.controls.emoticon_list;
    const QString caption = list.item_caption(list.selected_index());
    QPlainTextEdit& input = *context.controls.input_box;
    // At the very end, whatever the caret or the selection; they stay as
    // they were, and the user's undo history keeps the insertion.
    QTextCursor end(input.document());
    end.movePosition(QTextCursor::End);
    end.insertText(from_gbk(emoticon_code(to_gbk(caption))));
    set_panel_visible(context.controls, false);
}

void track_emoticon_hover(HandlerContext& context, const EventArguments& at) {
    IconList& list = *context.controls.emoticon_list;
    if (context.emoticon_captured != 1) {
        capture_mouse(*list.mouse_target());
        context.emoticon_captured = 1;
        return;
    }
    // Strictly inside: the list's own edge counts as outside.
    const bool inside = at.x > 0 && at.x < list.width() && at.y > 0 && at.y < list.height();
    if (inside) return;
    release_mouse();
    context.emoticon_captured = 0;
    set_panel_visible(context.controls, false);
}

}  // namespace mivvo
