#pragma once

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
// through. The operations take it by reference; none keeps it.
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

}  // namespace mivvo
