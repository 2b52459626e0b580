/*
 * Starts or repeats a stranger search, or only reconnects while the link is down.
 */
#include "core/search.h"

#include "core/chat_core.h"
#include "core/chat_view.h"
#include "core/gbk_codec.h"
#include "core/link.h"
#include "core/transcript.h"
#include "core/wire_protocol.h"

namespace mivvo {

void search_for_stranger(ChatCore& core) {
    static const std::string no_count_yet = gbk("在线人数：0");
    static const std::string searched_again = gbk("已经重新寻找到了陌生人！");

    // While the link is down a search is only a new connect attempt.
    if (core.link.connected != 1) {
        connect_to_server(core);
        return;
    }
    // While the count label still reads zero, the status shows the unreachable text before the
    // request goes out.
    if (core.view.online_count_text() == no_count_yet) core.view.set_status_text(server_unreachable_status());
    core.view.set_input_text("");
    // Without a stranger, a plain search; otherwise a re-search naming the current one, which also
    // clears the transcript.
    if (core.link.stranger_id.empty()) {
        send_request(core, search_request());
        return;
    }
    send_request(core, re_search_request(core.link.stranger_id));
    reset_transcript(core);
    core.view.set_status_text(searched_again);
}

}  // namespace mivvo
