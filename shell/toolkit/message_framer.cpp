/*
 * Splits incoming bytes into messages. append cuts at zero bytes unless the peer has been found to
 * use pauses, and never holds more than k_max_message_bytes. Any bytes left pending become a
 * message through take_due once due() has passed, or through take_rest at the end of the stream.
 * ends_ is set once and decides how later bytes are read.
 */
#include "shell/toolkit/message_framer.h"

#include <utility>

namespace mivvo {

std::vector<std::string> MessageFramer::append(std::string_view bytes, Clock::time_point now) {
    std::vector<std::string> messages;
    if (bytes.empty()) return messages;
    // Only real bytes restart the pause, so an empty read does not delay a message.
    last_arrival_ = now;
    for (;;) {
        // In pauses mode a zero byte is data, so the whole chunk is one piece.
        const std::size_t zero = ends_ == Ends::pauses ? std::string_view::npos : bytes.find('\0');
        // The piece keeps its zero byte as the message's last byte.
        const std::size_t piece = zero == std::string_view::npos ? bytes.size() : zero + 1;
        // Never more than the bound, however the bytes are cut.
        const std::size_t room = k_max_message_bytes - pending_.size();
        // For example, with 10 bytes of room and a 100-byte piece, 10 are appended, a full message
        // goes out, and the loop goes on with the other 90; such a cut does not decide ends_.
        if (piece > room) {
            pending_.append(bytes.substr(0, room));
            bytes.remove_prefix(room);
            messages.push_back(std::exchange(pending_, {}));
            continue;
        }
        pending_.append(bytes.substr(0, piece));
        bytes.remove_prefix(piece);
        if (zero == std::string_view::npos) break;
        // Reached only when a zero byte ended a piece, which pauses mode never does.
        ends_ = Ends::zero_bytes;
        messages.push_back(std::exchange(pending_, {}));
    }
    return messages;
}

std::optional<MessageFramer::Clock::time_point> MessageFramer::due() const {
    if (pending_.empty()) return std::nullopt;
    return last_arrival_ + (ends_ == Ends::zero_bytes ? k_framed_message_pause : k_unframed_message_pause);
}

std::optional<std::string> MessageFramer::take_due(Clock::time_point now) {
    const auto when = due();
    // Nothing is pending, or the pause is not up yet.
    if (!when || now < *when) return std::nullopt;
    // The first message ended by a pause: this peer marks no ends.
    if (ends_ == Ends::not_known_yet) ends_ = Ends::pauses;
    return std::exchange(pending_, {});
}

std::optional<std::string> MessageFramer::take_rest() {
    if (pending_.empty()) return std::nullopt;
    return std::exchange(pending_, {});
}

}  // namespace mivvo
