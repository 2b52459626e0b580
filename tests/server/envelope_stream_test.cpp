/*
 * Checks EnvelopeStream, which gathers bytes as they arrive and cuts them into whole envelopes.
 * Each envelope starts with "M1" and a four-byte big-endian length of the rest. drain appends each
 * piece, then takes every whole envelope before the next append, and reports the fault and the
 * count of bytes still held. The cases cut envelopes at every kind of boundary and probe the
 * length bounds and bad headers. The burst test checks that 2000 envelopes come out whole and in
 * order across reads.
 */
#include "tools/chat-server/envelope_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mivvo {
namespace {

// The stream reads only the header, so the body need not be a real ciphertext.
std::string envelope_with_length(std::size_t rest, char filler) {
    std::string bytes = "M1";
    // The length goes out most significant byte first: a rest of 43 becomes the bytes 0, 0, 0, 43,
    // which gives a six-byte header.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((rest >> shift) & 0xFF));
    bytes.append(rest, filler);
    return bytes;
}
// The smallest real envelope carries 24 nonce and 16 tag bytes.
std::string envelope(std::size_t request_bytes, char filler) {
    // A request of 3 bytes gives a rest of 43 and a whole envelope of 49 bytes. A request of 0
    // bytes gives a rest of 40, the shortest that passes.
    return envelope_with_length(24 + request_bytes + 16, filler);
}

std::vector<std::string> each_byte(const std::string& bytes) {
    std::vector<std::string> pieces;
    for (char b : bytes) pieces.emplace_back(1, b);
    return pieces;
}

struct Drained {
    std::vector<std::string> envelopes;
    EnvelopeStream::Fault fault;
    std::size_t buffered;
};

// Feeds the pieces in order, taking every whole envelope after each one.
Drained drain(const std::vector<std::string>& pieces) {
    EnvelopeStream stream;
    Drained out;
    // Several envelopes can arrive in one piece, so the inner loop keeps taking until none is
    // whole. The loop still runs over later pieces after a fault.
    for (const auto& piece : pieces) {
        stream.append(piece);
        while (auto next = stream.next_envelope()) out.envelopes.push_back(*next);
    }
    out.fault = stream.fault();
    out.buffered = stream.buffered();
    return out;
}

TEST(EnvelopeStream, CutsEnvelopesHoweverTheBytesArrive) {
    using Fault = EnvelopeStream::Fault;
    const std::string a = envelope(3, 'a');
    const std::string b = envelope(10, 'b');
    const std::string c = envelope(0, 'c');
    // A rest of k_max_envelope_size − 6 makes the whole envelope, header included, exactly the
    // bound. The "one byte over" case uses − 5, one byte beyond it.
    const std::string largest = envelope_with_length(k_max_envelope_size - 6, 'z');
    const struct {
        const char* name;
        std::vector<std::string> pieces;
        std::vector<std::string> envelopes;
        Fault fault;
        std::size_t buffered;
        // clang-format off
    } cases[] = {
        {"one whole envelope", {a}, {a}, Fault::none, 0},
        {"three in one read", {a + b + c}, {a, b, c}, Fault::none, 0},
        {"one byte at a time", each_byte(a + b), {a, b}, Fault::none, 0},
        {"header cut in two", {a.substr(0, 3), a.substr(3)}, {a}, Fault::none, 0},
        {"second envelope straddles reads",
         {a + b.substr(0, 20), b.substr(20) + c},
         {a, b, c},
         Fault::none,
         0},
        {"incomplete envelope is held", {a + b.substr(0, 20)}, {a}, Fault::none, 20},
        {"the largest allowed envelope", {largest}, {largest}, Fault::none, 0},
        {"too few bytes to judge yet", {"hello"}, {}, Fault::none, 5},
        {"not an envelope", {"GET / HTTP/1.1\r\n\r\n"}, {}, Fault::not_an_envelope, 0},
        {"length too short for nonce and tag", {envelope_with_length(39, 'x')}, {}, Fault::not_an_envelope, 0},
        {"a good envelope, then garbage", {a + "garbage", b}, {a}, Fault::not_an_envelope, 0},
        // Refused on its header alone: nothing waits for four megabytes.
        {"four megabyte claim", {envelope_with_length(4 * 1024 * 1024, 'x').substr(0, 6)}, {}, Fault::too_long, 0},
        {"one byte over the bound", {envelope_with_length(k_max_envelope_size - 5, 'x')}, {}, Fault::too_long, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Per the cases, five bytes such as "hello" raise no fault even though they cannot start
        // an envelope: nothing is judged until a whole header is held. Once a fault is set,
        // nothing stays buffered, and a good envelope in a later piece comes out no more.
        const Drained out = drain(c.pieces);
        EXPECT_EQ(out.envelopes, c.envelopes);
        EXPECT_EQ(out.fault, c.fault);
        EXPECT_EQ(out.buffered, c.buffered);
    }
}

TEST(EnvelopeStream, ABurstComesOutWholeAndInOrder) {
    std::vector<std::string> sent;
    std::string burst;
    for (int i = 0; i < 2000; ++i) {
        // The request sizes cycle from 0 to 49 and the filler letters cycle from a to z, so
        // neighbouring envelopes differ in both length and content.
        sent.push_back(envelope(static_cast<std::size_t>(i % 50), static_cast<char>('a' + i % 26)));
        burst += sent.back();
    }
    // Cut the burst at places that fall inside envelopes.
    const Drained out = drain({burst.substr(0, 12345), burst.substr(12345, 40000), burst.substr(52345)});
    EXPECT_EQ(out.envelopes, sent);
    EXPECT_EQ(out.buffered, 0u);
}

}  // namespace
}  // namespace mivvo
