#include "tools/chat-server/envelope_stream.h"

#include "core/request_cipher.h"

namespace mivvo {

void EnvelopeStream::append(std::string_view bytes) {
    if (fault_ != Fault::none) return;
    // Reclaim the consumed front only once it outweighs the rest, so a burst
    // of small envelopes is not copied once per envelope.
    if (start_ > 0 && start_ >= buffered()) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_.append(bytes);
}

std::optional<std::string> EnvelopeStream::next_envelope() {
    if (fault_ != Fault::none) return std::nullopt;
    const std::string_view unread = std::string_view(buffer_).substr(start_);
    const auto size = envelope_size(unread);
    if (!size) return std::nullopt;
    if (*size == 0)
        fault_ = Fault::not_an_envelope;
    else if (*size > k_max_envelope_size)
        fault_ = Fault::too_long;
    if (fault_ != Fault::none) {
        buffer_.clear();
        start_ = 0;
        return std::nullopt;
    }
    if (unread.size() < *size) return std::nullopt;
    std::string envelope(unread.substr(0, *size));
    start_ += *size;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return envelope;
}

}  // namespace mivvo
