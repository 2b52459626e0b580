#include "shell/toolkit/message_framer.h"

#include <gtest/gtest.h>

#include <chrono>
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
    EXPECT_TRUE(framer.peer_ends_messages());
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
    EXPECT_FALSE(framer.peer_ends_messages());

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
