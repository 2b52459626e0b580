#pragma once

#include <QObject>
#include <algorithm>
#include <string>
#include <vector>

#include "core/chat_core.h"
#include "core/gbk_codec.h"
#include "core/link.h"
#include "core/reply_handler.h"
#include "core/transcript.h"
#include "core/whole_file.h"
#include "core/wire_protocol.h"
#include "shell/tcp_connection.h"
#include "shell/toolkit/tcp_client.h"
#include "tests/support/recording_view.h"
#include "tests/support/temporary_folder.h"

namespace mivvo::testing {

// A chat core in its own program folder, talking to the server through a
// real TcpClient wired the way the window wires it.
struct WiredClient {
    explicit WiredClient(int port, std::string password = "QXT")
        : core(settings_for(port, std::move(password)), folder.path(), view, connection) {
        QObject::connect(&tcp, &TcpClient::data_arrived, &tcp, [this] {
            handle_server_reply(core);
            statuses.push_back(view.status_text);
        });
        QObject::connect(&tcp, &TcpClient::connection_closed, &tcp, [this] {
            ++closed_events;
            handle_connection_closed(core);
        });
        view.emoticon_captions = RecordingView::standard_captions();
    }

    // What the window does at start-up, in its order.
    void start() {
        set_format_defaults(core.format);
        view.set_send_controls_enabled(false);
        connect_to_server(core);
        reset_transcript(core);
    }

    std::string transcript() const { return read_whole_file(transcript_path(core)).value_or("unreadable"); }
    bool heard(const std::string& status) const {
        return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
    }
    bool paired() const {
        return view.send_button_enabled && !core.link.stranger_id.empty() &&
               core.link.stranger_id != alone_marker();
    }

    TemporaryFolder folder;
    RecordingView view;
    TcpClient tcp;
    TcpConnection connection{tcp};
    ChatCore core;
    int closed_events = 0;
    // The status line after each reply: a later reply may overwrite it.
    std::vector<std::string> statuses;

private:
    static Settings settings_for(int port, std::string password) {
        Settings settings;
        settings.server_host = "127.0.0.1";
        settings.server_port = static_cast<std::uint16_t>(port);
        settings.request_password = std::move(password);
        return settings;
    }
};

inline std::string count_label(int n) { return gbk("在线人数：") + std::to_string(n); }

}  // namespace mivvo::testing
