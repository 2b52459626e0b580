#pragma once

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/chat_core.h"
#include "core/client_connection.h"
#include "shell/toolkit/tcp_client.h"
#include "tests/support/recording_view.h"
#include "tests/support/temporary_folder.h"

namespace mivvo::testing {

// The real TcpClient, passed through to the chat core, keeping what the core
// took at each data event so a test knows when everything sent has been read.
class CountingConnection final : public ClientConnection {
public:
    explicit CountingConnection(TcpClient& client) : client_(client) {}

    int connect_client(const std::string& host, int port) override {
        return client_.connect_client(host, port);
    }
    void send_bytes(const std::string& data) override { client_.send_bytes(data); }
    std::string take_received_bytes() override;
    void close_client() override {
        ++closes;
        client_.close_client();
    }

    std::vector<std::string> taken;  // one entry per data event
    std::size_t taken_bytes = 0;
    int closes = 0;

private:
    TcpClient& client_;
};

// One run of the program as far as the link goes: the real client wired to
// the chat core as the window wires it, with a recording view.
struct ClientRun {
    ClientRun(const std::filesystem::path& program_folder, int port);
    ClientRun(const ClientRun&) = delete;
    ClientRun& operator=(const ClientRun&) = delete;

    // What start-up asks of the core before its last step: formatting
    // defaults, send controls off, connect. The transcript reset that ends
    // start-up is left to the caller.
    void start_up();

    TcpClient tcp;
    CountingConnection connection{tcp};
    RecordingView view;
    ChatCore core;
    int closed_events = 0;
};

// The pairing state that connected, stranger_id and the send controls
// describe together: "link_lost" for a closed connection while a partner is
// held, "unnamed" for a combination no state names.
std::string pairing_state(const ChatCore& core, const RecordingView& view);

// A raw server on 127.0.0.1 facing one client run at a time: it says
// whatever a test makes it say, as one write each time, and can reset the
// connection. A fresh run, as after a restart of the program, connects anew.
class HostileLink {
public:
    HostileLink();

    // A new run in the same program folder, started up and connected; the
    // earlier run, if any, stays as it is. False when it did not connect.
    [[nodiscard]] bool start_run(bool reset_transcript = true);
    // A search by the current run, which must connect anew. False when it
    // did not connect.
    [[nodiscard]] bool search_connects_again();
    ClientRun& run() { return *runs_.back(); }
    ChatCore& core() { return run().core; }
    RecordingView& view() { return run().view; }

    // Writes the bytes as one write and waits until the client has taken
    // every byte said so far on this connection. False on timeout.
    [[nodiscard]] bool say(const std::string& bytes);
    // Writes without waiting (each write flushed), for bursts.
    void say_now(const std::string& bytes);
    [[nodiscard]] bool client_took_everything();

    // Writes without waiting, then waits until the client's socket has read
    // every byte said so far, whether or not a reply has been handed on.
    // False on timeout.
    [[nodiscard]] bool say_and_wait_until_read(const std::string& bytes);

    // Makes the client's socket read at most that many bytes per data event,
    // as a slow network would deliver them: what the server says then
    // reaches the client cut at arbitrary places. False when the client has
    // no socket.
    [[nodiscard]] bool deliver_in_pieces_of(qint64 bytes);

    // Ends the connection with a TCP reset and waits for the client to see
    // it close. False on timeout.
    [[nodiscard]] bool reset_connection();
    // Whether a client has knocked since the current run connected.
    bool new_connection_waiting();

    // The requests the client sent on this connection, decrypted.
    std::vector<std::string> requests();
    // Waits until at least that many have come. False on timeout.
    [[nodiscard]] bool received_requests(std::size_t count);

    std::string transcript() const;
    const std::filesystem::path& program_folder() const { return folder_.path(); }

private:
    // Declared in this order so that the runs' clients go before the server
    // and its sockets.
    TemporaryFolder folder_;
    QTcpServer server_;
    std::vector<QPointer<QTcpSocket>> peers_;
    std::vector<std::string> received_;  // what each peer got, raw
    std::size_t said_ = 0;               // bytes said to the current run
    std::vector<std::unique_ptr<ClientRun>> runs_;
};

// A chat line that needs no restriction and names nobody, so it lands in
// the transcript byte for byte.
std::string good_reply_line();

// Replies as the server words them.
std::string private_message_reply(const std::string& sender, const std::string& line);
std::string search_reply(const std::string& id);
std::string count_reply(const std::string& count);

}  // namespace mivvo::testing
