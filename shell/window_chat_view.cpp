/*
 * Carries the chat core's calls onto the controls named in the WindowControls it was built with;
 * only a reference to that struct is kept, so it must outlive the view. Strings from the core are
 * GBK bytes, turned into Qt text with from_gbk on the way in and back with to_gbk on the way out.
 */
#include "shell/window_chat_view.h"

#include <QPlainTextEdit>

#include "shell/gbk_text.h"
#include "shell/toolkit/icon_list.h"
#include "shell/toolkit/image_button.h"
#include "shell/toolkit/message_box.h"
#include "shell/toolkit/picture_widgets.h"
#include "shell/toolkit/shaped_window.h"
#include "shell/toolkit/transcript_view.h"

namespace mivvo {

void WindowChatView::set_status_text(const std::string& text) {
    controls_.status_label->setText(from_gbk(text));
}

std::string WindowChatView::online_count_text() { return to_gbk(controls_.count_label->text()); }

void WindowChatView::set_online_count_text(const std::string& text) {
    controls_.count_label->setText(from_gbk(text));
}

std::string WindowChatView::input_text() { return to_gbk(controls_.input_box->toPlainText()); }

void WindowChatView::set_input_text(const std::string& text) {
    controls_.input_box->setPlainText(from_gbk(text));
}

void WindowChatView::focus_input_box() { controls_.input_box->setFocus(); }

void WindowChatView::set_send_controls_enabled(bool enabled) {
    controls_.send_button->setEnabled(enabled);
    controls_.input_box->setEnabled(enabled);
}

// set_address rereads the file on every call, even for the same path, so calling this again after
// the transcript file grows shows the new lines.
void WindowChatView::show_transcript(const std::filesystem::path& path) {
    controls_.transcript_view->set_address(QString::fromStdString(path.string()));
}

int WindowChatView::emoticon_count() { return controls_.emoticon_list->count(); }

std::string WindowChatView::emoticon_caption(int index) {
    return to_gbk(controls_.emoticon_list->item_caption(index));
}

// The title is converted only when one is given, so an absent title stays absent instead of
// becoming an empty string. The call is qualified because inside this class the bare name would
// find this method itself.
int WindowChatView::show_message_box(const std::string& content, int flags,
                                     const std::optional<std::string>& title) {
    std::optional<QString> shown_title;
    if (title) shown_title = from_gbk(*title);
    return mivvo::show_message_box(controls_.main_window, from_gbk(content), flags, shown_title);
}

}  // namespace mivvo
