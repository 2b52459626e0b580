#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/chat_line.h"
#include "core/settings.h"

namespace mivvo {

class ChatView;
class ClientConnection;

struct LinkState {
    // 1 while connected: set by each connect, back to 0 when the connection
    // closes, so that the next search connects again.
    int connected = 0;
    // A partner's identifier, the alone marker or "", never the left marker.
    std::string stranger_id;
    std::string last_reply_text;
};

// Everything the chat core owns for one run, with the two seams it talks
// through. The operations below take it by reference; none keeps it.
struct ChatCore {
    ChatCore(Settings settings, std::filesystem::path program_folder, ChatView& view,
             ClientConnection& client)
        : settings(std::move(settings)),
          program_folder(std::move(program_folder)),
          view(view),
          client(client) {}

    const Settings settings;
    const std::filesystem::path program_folder;
    ChatView& view;
    ClientConnection& client;
    LinkState link;
    FormatState format;
};

// Link with the chat server. A connect that fails, and a connection that
// closes, show server_unreachable_status; a closed connection also disables
// the send controls.
void connect_to_server(ChatCore& core);
void send_request(ChatCore& core, std::string_view request);
void handle_connection_closed(ChatCore& core);
const std::string& server_unreachable_status();

// The handlers the window binds to its events.
void search_for_stranger(ChatCore& core);
void send_message(ChatCore& core);
void handle_server_reply(ChatCore& core);

// Lines in the transcript keep only the markup the chat-line template
// produces, and leave no element open behind them; received lines also name
// their sender "陌生人" and the user "我".
std::string restrict_line_markup(std::string_view line);
// The most tags one line keeps as markup; beyond them, tags show as text.
// The template's own lines hold under half as many: 32 of the template's,
// and at most 85 more in 255 bytes of text.
inline constexpr std::size_t k_max_line_tags = 256;
std::string swap_perspective(std::string_view line);

}  // namespace mivvo
