#include "shell/toolkit/message_framer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace mivvo {
namespace {

using namespace std::chrono_literals;
using Messages = std::vector<std::string>;
using Clock = MessageFramer::Clock;

const Clock::time_point t0{};
const std::string zero(1, '\0');

TEST(MessageFramer, ZeroBytesEndMessagesAtOnceAndStayTheirLastByte) {
    MessageFramer framer;
    const std::string three = "a" + zero + "bc" + zero + zero;
    EXPECT_EQ(framer.append(three, t0), (Messages{"a" + zero, "bc" + zero, zero}));
    EXPECT_EQ(framer.pending(), 0u);
    EXPECT_FALSE(framer.due());
    EXPECT_EQ(framer.ends(), MessageFramer::Ends::zero_bytes);
}

// Once the peer has marked an end, a message in pieces waits for its zero
// byte across pauses far longer than an unmarked one is given.
TEST(MessageFramer, AMarkedMessageInPiecesWaitsForItsZeroByte) {
    MessageFramer framer;
    ASSERT_EQ(framer.append("first" + zero, t0), Messages{"first" + zero});
    const std::string message = "a message cut into single bytes";
    auto now = t0;
    for (const char byte : message) {
        now += k_framed_message_pause - 1ms;
        EXPECT_FALSE(framer.take_due(now));
        EXPECT_TRUE(framer.append(std::string(1, byte), now).empty());
    }
    EXPECT_FALSE(framer.take_due(now + k_unframed_message_pause * 10));
    EXPECT_EQ(framer.append(zero + "next", now + 1s), Messages{message + zero});
    EXPECT_EQ(framer.pending(), 4u);
}

// A peer that marks no ends sends each message in one go: what comes
// within the short pause of the last bytes joins them, and the pause after
// ends the message.
TEST(MessageFramer, UnmarkedBytesBecomeAMessageAfterTheShortPause) {
    MessageFramer framer;
    EXPECT_TRUE(framer.append("abc", t0).empty());
    EXPECT_TRUE(framer.append("def", t0 + k_unframed_message_pause - 1ms).empty());
    const auto due = t0 + 2 * k_unframed_message_pause - 1ms;
    EXPECT_EQ(framer.due(), due);
    EXPECT_FALSE(framer.take_due(due - 1ms));
    EXPECT_EQ(framer.take_due(due), "abcdef");
    EXPECT_FALSE(framer.due());
    EXPECT_EQ(framer.ends(), MessageFramer::Ends::pauses);

    EXPECT_TRUE(framer.append("ghi", due + 1s).empty());
    EXPECT_EQ(framer.take_due(due + 1s + k_unframed_message_pause), "ghi");
}

// A peer that stops marking its ends still has what it sends read whole,
// once the long pause is up.
TEST(MessageFramer, BytesAfterTheLastZeroByteAreReadAfterTheLongPause) {
    MessageFramer framer;
    EXPECT_EQ(framer.append("marked" + zero + "unmarked", t0), Messages{"marked" + zero});
    EXPECT_EQ(framer.due(), t0 + k_framed_message_pause);
    EXPECT_FALSE(framer.take_due(t0 + k_framed_message_pause - 1ms));
    EXPECT_EQ(framer.take_due(t0 + k_framed_message_pause), "unmarked");
}

// What arrives at which moment, and the messages handed on at which moment,
// as a client that takes each message when it is due sees them.
struct Arrival {
    std::chrono::milliseconds at;
    std::string bytes;
};
struct Handed {
    std::chrono::milliseconds at;
    std::string message;
    bool operator==(const Handed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Handed& handed) {
    return out << handed.at.count() << " ms: " << ::testing::PrintToString(handed.message);
}

std::vector<Handed> run(MessageFramer& framer, const std::vector<Arrival>& arrivals) {
    std::vector<Handed> handed;
    const auto take_due_before = [&](Clock::time_point now) {
        const auto due = framer.due();
        if (!due || *due > now) return;
        if (auto message = framer.take_due(*due))
            handed.push_back({std::chrono::duration_cast<std::chrono::milliseconds>(*due - t0), *message});
    };
    for (const Arrival& arrival : arrivals) {
        take_due_before(t0 + arrival.at);
        for (std::string& message : framer.append(arrival.bytes, t0 + arrival.at))
            handed.push_back({arrival.at, std::move(message)});
    }
    take_due_before(Clock::time_point::max());
    return handed;
}

// The first message tells for good whether zero bytes or pauses end this
// peer's messages. Where pauses do, a zero byte inside a later message (one
// a partner slipped into a relayed line) is only a byte of it: the message
// after it is read on its own, as every other.
TEST(MessageFramer, TheFirstMessageTellsHowThisPeerEndsItsMessages) {
    using Ends = MessageFramer::Ends;
    const auto short_pause = k_unframed_message_pause;
    const auto long_pause = k_framed_message_pause;
    struct Case {
        const char* name;
        std::vector<Arrival> arrivals;
        std::vector<Handed> handed;
        Ends ends;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"the first ends with a zero byte",
         {{0ms, "count" + zero}, {100ms, "a" + zero + "b"}},
         {{0ms, "count" + zero}, {100ms, "a" + zero}, {100ms + long_pause, "b"}},
         Ends::zero_bytes},
        {"the first ends with a pause; a zero byte inside a later one, the next 100 ms later",
         {{0ms, "count"}, {100ms, "line" + zero + "tail"}, {200ms, "next"}},
         {{short_pause, "count"}, {100ms + short_pause, "line" + zero + "tail"}, {200ms + short_pause, "next"}},
         Ends::pauses},
        {"a zero byte first in a later message of a peer that pauses",
         {{0ms, "count"}, {100ms, zero + "x"}},
         {{short_pause, "count"}, {100ms + short_pause, zero + "x"}},
         Ends::pauses},
        {"the first in pieces, its zero byte in the last",
         {{0ms, "cou"}, {short_pause - 1ms, "nt"}, {2 * short_pause - 2ms, zero + "next"}},
         {{2 * short_pause - 2ms, "count" + zero}, {2 * short_pause - 2ms + long_pause, "next"}},
         Ends::zero_bytes},
        {"a zero byte in a read of its own, of a peer that marks its ends",
         {{0ms, "count" + zero}, {100ms, "rep"}, {130ms, "ly"}, {1500ms, zero}},
         {{0ms, "count" + zero}, {1500ms, "reply" + zero}},
         Ends::zero_bytes},
        {"nothing yet", {}, {}, Ends::not_known_yet},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageFramer framer;
        EXPECT_EQ(run(framer, c.arrivals), c.handed);
        EXPECT_EQ(framer.ends(), c.ends);
    }
}

TEST(MessageFramer, NeverHoldsMoreThanTheBound) {
    const struct {
        const char* name;
        std::size_t piece;
    } cases[] = {{"in one piece", k_max_message_bytes + 10}, {"in pieces", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageFramer framer;
        Messages messages;
        std::size_t sent = 0;
        while (sent < k_max_message_bytes + 10) {
            for (std::string& m : framer.append(std::string(c.piece, 'x'), t0))
                messages.push_back(std::move(m));
            sent += c.piece;
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].size(), k_max_message_bytes);
        EXPECT_EQ(framer.pending(), sent - k_max_message_bytes);
    }
}

TEST(MessageFramer, TheRestIsTheLastMessage) {
    MessageFramer framer;
    EXPECT_FALSE(framer.take_rest());
    framer.append("a" + zero + "cut sh", t0);
    EXPECT_EQ(framer.take_rest(), "cut sh");
    EXPECT_FALSE(framer.take_rest());
    EXPECT_FALSE(framer.due());
}

}  // namespace
}  // namespace mivvo
