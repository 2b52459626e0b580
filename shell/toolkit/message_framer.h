#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mivvo {

// How long a peer that does not mark its ends may pause before what it sent
// counts as a whole message: such a peer writes each message in one go, and
// a message cut by the network arrives within this.
inline constexpr std::chrono::milliseconds k_unframed_message_pause{40};

// The same for a peer that ends its messages with a zero byte: it marks its
// ends, so a pause means a stalled network, not an end. Only bytes it sends
// with no zero byte after them, should it stop marking, wait this long.
inline constexpr std::chrono::milliseconds k_framed_message_pause{2000};

// The longest message held back for its end. A longer one is handed over in
// pieces of this size, so a peer that never ends one cannot make us hold
// more; the replies a chat server sends are far shorter.
inline constexpr std::size_t k_max_message_bytes = 256 * 1024;

// Cuts the bytes a peer sends into messages, whatever pieces they arrive in,
// so that the messages joined give back exactly the bytes that came.
//
// How a peer ends its messages is learnt once, from its first message, which
// is always the peer's own words: a message relayed from someone else only
// ever comes later. Until then, a zero byte or a pause ends the message.
//   - A zero byte ended it: the peer marks its ends. From then on a zero byte
//     ends a message at once and stays its last byte; bytes no zero byte ends
//     yet make a message only after k_framed_message_pause.
//   - A pause of k_unframed_message_pause ended it: the peer writes a message
//     in one go and marks nothing. From then on only such a pause ends a
//     message, and a zero byte is just a byte of it; so a zero byte that
//     someone else slipped into a relayed message cannot make the rest of
//     the connection read differently.
// Knows no sockets and no clock of its own: the caller says when bytes came
// and asks when the pause is up. A new connection needs a new framer.
class MessageFramer {
public:
    using Clock = std::chrono::steady_clock;

    enum class Ends { not_known_yet, zero_bytes, pauses };

    // Takes what arrived at `now`; gives the messages it completed, in order.
    std::vector<std::string> append(std::string_view bytes, Clock::time_point now);

    // When the bytes that no zero byte ends become a message; nothing while
    // there are none.
    std::optional<Clock::time_point> due() const;

    // Those bytes as one message, when they are due at `now`.
    std::optional<std::string> take_due(Clock::time_point now);

    // At the end of the stream: those bytes as the last message, if any.
    std::optional<std::string> take_rest();

    // Bytes held for a message not yet complete.
    std::size_t pending() const { return pending_.size(); }
    // How the peer ends its messages, as far as its first message told.
    Ends ends() const { return ends_; }

private:
    std::string pending_;
    Clock::time_point last_arrival_{};
    Ends ends_ = Ends::not_known_yet;
};

}  // namespace mivvo
