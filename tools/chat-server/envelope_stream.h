#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mivvo {

// The largest envelope a client may send. The longest request the client
// builds (255 bytes of emoticon codes grown into image tags, inside the
// chat-line template) is a few kilobytes, so this leaves a wide margin while
// a forged length claim cannot make the server buffer megabytes.
inline constexpr std::size_t k_max_envelope_size = 64 * 1024;

// Cuts one connection's byte stream into request envelopes by their length
// field. Knows nothing of sockets or of the cipher, so anything can drive it.
class EnvelopeStream {
public:
    enum class Fault { none, not_an_envelope, too_long };

    // Bytes after a fault are dropped: the stream cannot find its way back.
    void append(std::string_view bytes);

    // The next whole envelope, or nothing while it is still incomplete and
    // from the moment the stream is at fault.
    std::optional<std::string> next_envelope();

    // Set by next_envelope when the bytes at the front cannot start an
    // envelope, or claim more than k_max_envelope_size.
    Fault fault() const { return fault_; }

    // Bytes held for envelopes not yet complete.
    std::size_t buffered() const { return buffer_.size() - start_; }

private:
    std::string buffer_;
    std::size_t start_ = 0;  // where the unread bytes begin
    Fault fault_ = Fault::none;
};

}  // namespace mivvo
