#include "core/send_message.h"

#include "core/chat_core.h"
#include "core/chat_view.h"
#include "core/gbk_codec.h"
#include "core/link.h"
#include "core/markup_restriction.h"
#include "core/text.h"
#include "core/transcript.h"
#include "core/wire_protocol.h"

namespace mivvo {

void send_message(ChatCore& core) {
    static const std::string empty_message = gbk("不能发送空消息！");
    static const std::string too_long = gbk("聊天内容不能超过255个字符!");
    static const std::string notice_title = gbk("系统提示");
    static const std::string chatting = gbk("状态：正在跟陌生人聊天！");

    ChatView& view = core.view;
    if (view.input_text().empty()) {
        view.show_message_box(empty_message, 0, std::nullopt);
        return;
    }
    if (count_text_bytes(view.input_text()) > k_input_limit_bytes) {
        view.show_message_box(too_long, 0, notice_title);
        return;
    }
    if (core.link.stranger_id == alone_marker()) {
        view.set_send_controls_enabled(false);
        return;
    }
    const std::string line = build_chat_line(core.format, convert_emoticon_codes(view.input_text(), view));
    // Stored as the partner stores it, so that markup typed as text reads the
    // same on both sides; the line goes out as it was built.
    prepend_to_transcript(core, restrict_line_markup(line));
    view.set_input_text("");
    view.set_status_text(chatting);
    send_request(core, private_message_request(core.link.stranger_id, line));
}

}  // namespace mivvo
