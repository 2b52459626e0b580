#include "core/link.h"

#include "core/chat_core.h"
#include "core/chat_view.h"
#include "core/client_connection.h"
#include "core/gbk_codec.h"
#include "core/request_cipher.h"

namespace mivvo {

const std::string& server_unreachable_status() {
    static const std::string text = gbk("状态：服务器没开放或者网络故障！");
    return text;
}

void connect_to_server(ChatCore& core) {
    core.link.connected = core.client.connect_client(core.settings.server_host, core.settings.server_port);
    if (core.link.connected != 1) core.view.set_status_text(server_unreachable_status());
}

void send_request(ChatCore& core, std::string_view request) {
    // One request is one envelope in one write; the envelope carries its own
    // length, so nothing is added around it.
    core.client.send_bytes(encrypt_data(request, core.settings.request_password, k_request_algorithm));
}

void handle_connection_closed(ChatCore& core) {
    // Nothing sent from here on would arrive: no line may look sent, and the
    // next search connects afresh.
    core.client.close_client();
    core.link.connected = 0;
    core.view.set_send_controls_enabled(false);
    core.view.set_status_text(server_unreachable_status());
}

}  // namespace mivvo
