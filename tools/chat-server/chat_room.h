#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mivvo {

// One reply for one client; the server writes each in one piece.
struct Delivery {
    std::string to;
    std::string reply;
    // The client whose line this relays; empty for the room's own replies.
    std::string from = {};
    // How many are online: a newer count makes a waiting one worthless.
    bool is_count = false;
};

// Who is online, who waits for a partner and who talks to whom: the chat
// server without its sockets. Requests come in decrypted; replies queue up
// as deliveries for the caller to write.
//
//   search or re-search   ends the searcher's pairing (its partner gets the
//                         left marker), then pairs it with the waiting
//                         client, both getting the other's identifier. With
//                         nobody waiting it waits itself, and hears the
//                         alone marker when it is the only client online.
//                         So at most one client ever waits.
//   private message       goes to the named client only while it is the
//                         sender's partner, as ">私聊： #$" sender "#$" line,
//                         the line being everything after the second "#$"
//                         up to its first zero byte, if it holds one.
//   join and leave        change the count, which every client then gets;
//                         a leaving client's partner first gets the left
//                         marker.
class ChatRoom {
public:
    using Log = std::function<void(const std::string&)>;

    explicit ChatRoom(Log log = {});

    // The new client's identifier: short, never reused, free of "#$".
    std::string join();
    // False when the request is none that a client sends; the caller then
    // ends that client's connection.
    bool handle_request(const std::string& from, std::string_view request);
    void leave(const std::string& id);

    std::vector<Delivery> take_deliveries();
    std::size_t online_count() const { return members_.size(); }

private:
    void search(const std::string& id);
    void relay(const std::string& from, std::string_view to, std::string_view line);
    void end_pairing(const std::string& id);
    void send(const std::string& to, std::string reply);
    void send_count_to_everyone();
    void note(const std::string& line) const;

    // The partner's identifier while paired.
    std::map<std::string, std::optional<std::string>> members_;
    std::optional<std::string> waiting_;
    std::uint64_t last_id_ = 0;
    std::vector<Delivery> outbox_;
    Log log_;
};

}  // namespace mivvo
