#include "tools/chat-server/chat_room.h"

#include <utility>

#include "core/wire_protocol.h"

namespace mivvo {
namespace {

// What follows the identifier in a re-search request: "#$重新寻找陌生人".
std::string_view re_search_suffix() {
    static const std::string suffix = re_search_request("").substr(search_request().size());
    return suffix;
}

const std::string& private_message_prefix() {
    static const std::string prefix = private_message_tag() + field_separator();
    return prefix;
}

std::string search_reply(std::string_view field) { return search_request().append(field); }

}  // namespace

ChatRoom::ChatRoom(Log log) : log_(std::move(log)) {}

std::string ChatRoom::join() {
    std::string id = std::to_string(++last_id_);
    members_.emplace(id, std::nullopt);
    send_count_to_everyone();
    return id;
}

bool ChatRoom::handle_request(const std::string& from, std::string_view request) {
    if (!members_.contains(from)) return true;
    if (request == search_request()) {
        search(from);
        return true;
    }
    if (request.starts_with(search_request()) && request.ends_with(re_search_suffix()) &&
        request.size() >= search_request().size() + re_search_suffix().size()) {
        // The identifier the client names is its own idea of its partner,
        // which may be stale; the pairing this room keeps is what counts.
        search(from);
        return true;
    }
    if (request.starts_with(private_message_prefix())) {
        const std::string_view rest = request.substr(private_message_prefix().size());
        const std::size_t separator = rest.find(field_separator());
        if (separator == std::string_view::npos) return false;
        relay(from, rest.substr(0, separator), rest.substr(separator + field_separator().size()));
        return true;
    }
    return false;
}

void ChatRoom::leave(const std::string& id) {
    if (!members_.contains(id)) return;
    end_pairing(id);
    if (waiting_ == id) waiting_.reset();
    members_.erase(id);
    send_count_to_everyone();
}

std::vector<Delivery> ChatRoom::take_deliveries() { return std::exchange(outbox_, {}); }

void ChatRoom::search(const std::string& id) {
    end_pairing(id);
    if (!waiting_ || waiting_ == id) {
        waiting_ = id;
        if (members_.size() == 1) send(id, search_reply(alone_marker()));
        return;
    }
    const std::string partner = *std::exchange(waiting_, std::nullopt);
    members_[id] = partner;
    members_[partner] = id;
    send(id, search_reply(partner));
    send(partner, search_reply(id));
    note("paired " + id + " with " + partner);
}

void ChatRoom::relay(const std::string& from, std::string_view to, std::string_view line) {
    const auto& partner = members_.at(from);
    if (!partner || *partner != to) {
        // Only ids are logged, never what people write.
        note("dropped a message from " + from + ": not paired with the client it names");
        return;
    }
    // A zero byte ends a reply on the wire and a client's text at that, so
    // the rest would reach the partner as a reply of its own that the room
    // never sent: a partner, a departure or a count forged by the sender.
    if (const std::size_t zero = line.find('\0'); zero != std::string_view::npos) {
        note("cut a line from " + from + " at its zero byte: " + std::to_string(line.size() - zero) +
             " bytes not relayed");
        line = line.substr(0, zero);
    }
    std::string reply = private_message_prefix() + from;
    reply.append(field_separator()).append(line);
    outbox_.push_back({*partner, std::move(reply), from});
}

void ChatRoom::end_pairing(const std::string& id) {
    auto& partner = members_.at(id);
    if (!partner) return;
    const std::string left = *std::exchange(partner, std::nullopt);
    members_.at(left) = std::nullopt;
    send(left, search_reply(left_marker()));
    note(id + " left " + left);
}

void ChatRoom::send(const std::string& to, std::string reply) { outbox_.push_back({to, std::move(reply)}); }

void ChatRoom::send_count_to_everyone() {
    const std::string reply = online_count_tag() + field_separator() + std::to_string(members_.size());
    for (const auto& [id, partner] : members_)
        outbox_.push_back({.to = id, .reply = reply, .is_count = true});
}

void ChatRoom::note(const std::string& line) const {
    if (log_) log_(line);
}

}  // namespace mivvo
