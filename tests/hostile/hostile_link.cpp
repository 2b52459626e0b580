#include "tests/hostile/hostile_link.h"

#include <sys/ioctl.h>
#include <sys/socket.h>

#include <QHostAddress>

#include "core/link.h"
#include "core/reply_handler.h"
#include "core/request_cipher.h"
#include "core/search.h"
#include "core/transcript.h"
#include "core/whole_file.h"
#include "core/wire_protocol.h"
#include "tests/e2e/event_wait.h"

namespace mivvo::testing {

// Records every take, empty ones included, so taken has one entry per data event.
std::string CountingConnection::take_received_bytes() {
    std::string bytes = client_.take_received_bytes();
    taken_bytes += bytes.size();
    taken.push_back(bytes);
    return bytes;
}

namespace {

// Only host and port are set; the request password stays at the Settings default, the same one
// requests() decrypts with.
Settings settings_for(int port) {
    Settings settings;
    settings.server_host = "127.0.0.1";
    settings.server_port = static_cast<std::uint16_t>(port);
    return settings;
}

}  // namespace

// core is declared after tcp, connection and view, so it is built with references to members that
// already exist.
ClientRun::ClientRun(const std::filesystem::path& program_folder, int port)
    : core(settings_for(port), program_folder, view, connection) {
    view.emoticon_captions = RecordingView::standard_captions();
    QObject::connect(&tcp, &TcpClient::data_arrived, &tcp, [this] { handle_server_reply(core); });
    QObject::connect(&tcp, &TcpClient::connection_closed, &tcp, [this] {
        ++closed_events;
        handle_connection_closed(core);
    });
}

void ClientRun::start_up() {
    set_format_defaults(core.format);
    core.view.set_send_controls_enabled(false);
    connect_to_server(core);
}

// For example, connected 1, stranger_id "7" and both controls on give "paired"; connected 0, "7"
// and both controls off give "link_lost".
std::string pairing_state(const ChatCore& core, const RecordingView& view) {
    const bool enabled = view.send_button_enabled && view.input_box_enabled;
    const bool disabled = !view.send_button_enabled && !view.input_box_enabled;
    const std::string& id = core.link.stranger_id;
    // Any connected value other than 1 counts as not connected; controls left on there match no
    // state.
    if (core.link.connected != 1) {
        if (!disabled) return "unnamed";
        return id.empty() ? "not_connected" : "link_lost";
    }
    if (id.empty()) return disabled ? "connected_idle" : "unnamed";
    if (id == alone_marker()) return disabled ? "alone" : "unnamed";
    if (enabled) return "paired";
    return disabled ? "stranger_left" : "unnamed";
}

HostileLink::HostileLink() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* peer = server_.nextPendingConnection()) {
            // An index, not a reference, because the vectors may reallocate as more peers arrive.
            const std::size_t index = peers_.size();
            peers_.emplace_back(peer);
            received_.emplace_back();
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, index] {
                const QByteArray bytes = peers_[index]->readAll();
                received_[index].append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            });
        }
    });
}

bool HostileLink::start_run(bool reset_transcript_too) {
    const std::size_t peers_before = peers_.size();
    // Each run uses the same program folder, so transcript files carry over from run to run.
    runs_.push_back(std::make_unique<ClientRun>(folder_.path(), server_.serverPort()));
    run().start_up();
    if (reset_transcript_too) reset_transcript(core());
    // The new run's connection starts its taken_bytes at zero, so the count of bytes said restarts
    // with it.
    said_ = 0;
    // Succeeds only when the core reports connected and a peer beyond those already known has been
    // accepted.
    return core().link.connected == 1 && wait_until([&] { return peers_.size() > peers_before; });
}

bool HostileLink::search_connects_again() {
    const std::size_t peers_before = peers_.size();
    search_for_stranger(core());
    return core().link.connected == 1 && wait_until([&] { return peers_.size() > peers_before; });
}

void HostileLink::say_now(const std::string& bytes) {
    QTcpSocket* peer = peers_.back();
    peer->write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Flushing pushes each write out at once, so a burst goes out back to back.
    peer->flush();
    said_ += bytes.size();
}

bool HostileLink::client_took_everything() {
    return wait_until([&] { return run().connection.taken_bytes == said_; });
}

bool HostileLink::say_and_wait_until_read(const std::string& bytes) {
    say_now(bytes);
    QTcpSocket* peer = peers_.back();
    // The client's socket is found as a child object of the TcpClient.
    auto* socket = run().tcp.findChild<QTcpSocket*>();
    if (socket == nullptr) return false;
    // Read means out of the system's queue and out of the socket's buffer.
    const auto unread_in_system = [socket] {
        // FIONREAD gives the bytes still queued in the system; a failed call gives -1, so the wait
        // goes on.
        int unread = 0;
        return ::ioctl(static_cast<int>(socket->socketDescriptor()), FIONREAD, &unread) == 0 ? unread : -1;
    };
    return wait_until([&] {
        // Done only when the server has nothing left to write and neither the socket nor the
        // system holds unread bytes.
        return peer->bytesToWrite() == 0 && socket->bytesAvailable() == 0 && unread_in_system() == 0;
    });
}

bool HostileLink::say(const std::string& bytes) {
    say_now(bytes);
    return client_took_everything();
}

bool HostileLink::deliver_in_pieces_of(qint64 bytes) {
    auto* socket = run().tcp.findChild<QTcpSocket*>();
    if (socket == nullptr) return false;
    // A read buffer of that size caps what each read takes, so data events come in pieces of at
    // most that many bytes.
    socket->setReadBufferSize(bytes);
    return true;
}

bool HostileLink::reset_connection() {
    QTcpSocket* peer = peers_.back();
    // No lingering: close() then sends RST instead of FIN.
    const linger abortive{1, 0};
    ::setsockopt(static_cast<int>(peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive,
                 sizeof abortive);
    // Waits for a close event beyond those already counted.
    const int closed_before = run().closed_events;
    peer->abort();
    return wait_until([&] { return run().closed_events > closed_before; });
}

bool HostileLink::new_connection_waiting() {
    const std::size_t peers_before = peers_.size();
    // A zero timeout lets a pending connection be accepted without blocking.
    server_.waitForNewConnection(0);
    return peers_.size() > peers_before || server_.hasPendingConnections();
}

std::vector<std::string> HostileLink::requests() {
    std::vector<std::string> texts;
    std::string_view stream = received_.back();
    // Reads envelopes from the newest peer's raw bytes one after another, each size coming from
    // envelope_size.
    while (const auto size = envelope_size(stream)) {
        // An empty or not yet complete envelope ends the parse, so a request still arriving is
        // left out.
        if (*size == 0 || *size > stream.size()) break;
        const auto request =
            decrypt_data(stream.substr(0, *size), Settings{}.request_password, k_request_algorithm);
        // A request that does not decrypt still takes its place in the list, as a marker string.
        texts.push_back(request.value_or("(undecryptable)"));
        stream.remove_prefix(*size);
    }
    return texts;
}

bool HostileLink::received_requests(std::size_t count) {
    return wait_until([&] { return requests().size() >= count; });
}

std::string HostileLink::transcript() const {
    return read_whole_file(folder_.path() / "message.htm").value_or("(unreadable)");
}

std::string good_reply_line() { return "<p><b>still here</b></p>"; }

// A private message reply is the tag, a separator, the sender, a separator, then the line.
std::string private_message_reply(const std::string& sender, const std::string& line) {
    return private_message_tag() + field_separator() + sender + field_separator() + line;
}

std::string search_reply(const std::string& id) { return search_tag() + field_separator() + id; }

std::string count_reply(const std::string& count) { return online_count_tag() + field_separator() + count; }

}  // namespace mivvo::testing
