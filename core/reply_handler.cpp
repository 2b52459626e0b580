#include "core/reply_handler.h"

#include "core/chat_core.h"
#include "core/chat_view.h"
#include "core/client_connection.h"
#include "core/gbk_codec.h"
#include "core/markup_restriction.h"
#include "core/text.h"
#include "core/transcript.h"
#include "core/wire_protocol.h"

namespace mivvo {
namespace {

void handle_search_reply(ChatCore& core, const std::vector<std::string>& fields) {
    static const std::string stranger_left = gbk("状态：陌生人已经离开！请重新寻找陌生人！");
    if (fields.size() < 2) return;
    const std::string& id = fields[1];
    if (id == left_marker()) {
        core.view.set_send_controls_enabled(false);
        core.view.set_status_text(stranger_left);
        return;
    }
    core.link.stranger_id = id;
    if (core.link.stranger_id == alone_marker()) {
        // The marker is its own status text, without the usual prefix.
        core.view.set_status_text(alone_marker());
        core.view.set_send_controls_enabled(false);
        return;
    }
    core.view.set_send_controls_enabled(true);
    core.view.focus_input_box();
}

void handle_private_message_reply(ChatCore& core, const std::vector<std::string>& fields) {
    static const std::string stranger_talking = gbk("陌生人正在跟我聊天");
    if (fields.size() < 2) return;
    core.link.stranger_id = fields[1];
    if (fields.size() < 3) return;
    const std::string line = swap_perspective(restrict_line_markup(fields[2]));
    if (prepend_to_transcript(core, line) != 0) core.view.set_status_text(stranger_talking);
}

void handle_online_count_reply(ChatCore& core, const std::vector<std::string>& fields) {
    static const std::string label_prefix = gbk("在线人数：");
    static const std::string others_online = gbk("状态：服务器已正常连接，请寻找陌生人！");
    static const std::string only_me_online = gbk("状态：目前只有自己一人在线！");
    if (fields.size() < 2) return;
    core.view.set_online_count_text(label_prefix + fields[1]);
    core.view.set_status_text(text_to_integer(fields[1]) >= 2 ? others_online : only_me_online);
}

}  // namespace

void handle_server_reply(ChatCore& core) {
    const std::string bytes = core.client.take_received_bytes();
    // One event is one reply; a zero byte ends it.
    core.link.last_reply_text = text_from_bytes(bytes);
    const auto fields = split_text(core.link.last_reply_text, field_separator());
    switch (reply_kind(fields)) {
    case ReplyKind::search: handle_search_reply(core, fields); break;
    case ReplyKind::private_message: handle_private_message_reply(core, fields); break;
    case ReplyKind::online_count: handle_online_count_reply(core, fields); break;
    case ReplyKind::none: break;
    }
}

std::string swap_perspective(std::string_view line) {
    // The sender name "我" stands before the addressee "陌生人" in every line
    // the template builds, so the first of each are the two names. Swapping in
    // two steps without a placeholder is what makes "陌生人" the first "我".
    static const std::string me = gbk("我");
    static const std::string stranger = gbk("陌生人");
    const std::string once = replace_text(line, stranger, me, Occurrences::first);
    return replace_text(once, me, stranger, Occurrences::first);
}

}  // namespace mivvo
