// The chat server's stream splitting on any bytes, arriving in any pieces.
// The envelopes it hands out, and where it stops, must be what a plain
// reading of the header rules gives for the whole input at once: "M1", a
// big-endian length of at least 40 (nonce and tag), at most 64 KiB in all.
// The first input byte chooses how the rest is cut into arrivals.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "tools/chat-server/envelope_stream.h"

namespace {

constexpr std::size_t k_header = 6;
constexpr std::size_t k_least_rest = 24 + 16;

struct Expected {
    std::vector<std::string> envelopes;
    mivvo::EnvelopeStream::Fault fault = mivvo::EnvelopeStream::Fault::none;
    std::size_t left_over = 0;  // bytes of an envelope still incomplete
};

// Written from the format alone, without the server's code.
Expected split_whole(std::string_view in) {
    using Fault = mivvo::EnvelopeStream::Fault;
    Expected e;
    std::size_t at = 0;
    while (in.size() - at >= k_header) {
        const auto* b = reinterpret_cast<const unsigned char*>(in.data() + at);
        const std::uint64_t rest = (std::uint64_t{b[2]} << 24) | (std::uint64_t{b[3]} << 16) |
                                   (std::uint64_t{b[4]} << 8) | std::uint64_t{b[5]};
        if (b[0] != 'M' || b[1] != '1' || rest < k_least_rest) {
            e.fault = Fault::not_an_envelope;
            return e;
        }
        if (k_header + rest > mivvo::k_max_envelope_size) {
            e.fault = Fault::too_long;
            return e;
        }
        if (in.size() - at < k_header + rest) break;
        e.envelopes.emplace_back(in.substr(at, k_header + rest));
        at += k_header + rest;
    }
    e.left_over = in.size() - at;
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = std::size_t{data[0]} + 1;
    const std::string_view in(reinterpret_cast<const char*>(data + 1), size - 1);
    const Expected expected = split_whole(in);

    mivvo::EnvelopeStream stream;
    std::vector<std::string> got;
    // Arrivals of the chosen length, each drained as the server drains them.
    for (std::size_t at = 0; at < in.size(); at += piece) {
        stream.append(in.substr(at, piece));
        while (auto envelope = stream.next_envelope()) got.push_back(std::move(*envelope));
    }
    MIVVO_FUZZ_CHECK(got == expected.envelopes, "the envelopes differ from a whole reading");
    MIVVO_FUZZ_CHECK(stream.fault() == expected.fault, "the fault differs from a whole reading");
    if (expected.fault == mivvo::EnvelopeStream::Fault::none)
        MIVVO_FUZZ_CHECK(stream.buffered() == expected.left_over, "incomplete bytes were lost or kept");
    else
        MIVVO_FUZZ_CHECK(stream.buffered() == 0, "a stream at fault still holds bytes");
    return 0;
}
