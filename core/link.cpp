#include "core/link.h"

#include "core/chat_core.h"
#include "core/client_connection.h"
#include "core/request_cipher.h"

namespace mivvo {

void connect_to_server(ChatCore& core) {
    core.link.connected = core.client.connect_client(core.settings.server_host, core.settings.server_port);
}

void send_request(ChatCore& core, std::string_view request) {
    // One request is one envelope in one write; the envelope carries its own
    // length, so nothing is added around it.
    core.client.send_bytes(encrypt_data(request, core.settings.request_password, k_request_algorithm));
}

void handle_connection_closed(ChatCore& core) { core.client.close_client(); }

}  // namespace mivvo
