#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <string>
#include <vector>

#include "core/chat_line.h"
#include "core/gbk_codec.h"
#include "core/reply_handler.h"
#include "core/transcript.h"
#include "core/wire_protocol.h"
#include "shell/toolkit/message_framer.h"
#include "tests/e2e/event_wait.h"
#include "tests/hostile/hostile_link.h"
#include "tests/hostile/outcome.h"

namespace mivvo::testing {
namespace {

const std::string zero(1, '\0');

// The longest line a client builds: 255 bytes of the shortest emoticon
// code, some 1.7 KB, more than one TCP segment carries.
std::string longest_line() {
    RecordingView view;
    view.emoticon_captions = RecordingView::standard_captions();
    FormatState format;
    set_format_defaults(format);
    std::string typed;
    while (typed.size() + 4 <= 255) typed += "[/0]";
    return build_chat_line(format, convert_emoticon_codes(typed, view));
}

// Lets the client's event loop run for a while, as a slow network would
// keep it waiting between two pieces of a reply.
void let_time_pass(std::chrono::milliseconds span) {
    QTimer over;
    over.setSingleShot(true);
    over.start(span);
    ASSERT_TRUE(wait_until([&] { return !over.isActive(); }));
}

// A reply that ends with its zero byte is one reply however the network
// cuts it: every piece is read as it comes, and the client waits for the
// zero byte, even across a pause far longer than one a server that marks
// no ends would be allowed.
TEST(ReplyFraming, AReplyInPiecesWithPausesIsOneReply) {
    const std::string line = longest_line();
    const std::string reply = private_message_reply("7", line) + zero;
    ASSERT_GT(reply.size(), 1400u);
    struct Case {
        const char* name;
        std::size_t piece;
    };
    const Case cases[] = {{"one byte at a time", 1}, {"a segment at a time", 1400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileLink link;
        ASSERT_TRUE(link.start_run());
        // The first reply shows that this server marks where its replies end.
        ASSERT_TRUE(link.say(count_reply("2") + zero));
        const std::size_t events_before = link.run().connection.taken.size();
        const std::string transcript_before = link.transcript();

        for (std::size_t at = 0; at < reply.size(); at += c.piece) {
            ASSERT_TRUE(link.say_and_wait_until_read(reply.substr(at, c.piece)));
            if (at + c.piece >= reply.size()) break;
            if (at == 0) let_time_pass(3 * k_unframed_message_pause);
            ASSERT_EQ(link.run().connection.taken.size(), events_before) << "handed on before its end";
        }
        ASSERT_TRUE(link.client_took_everything());
        EXPECT_EQ(link.run().connection.taken.size(), events_before + 1);
        EXPECT_EQ(link.run().connection.taken.back(), reply);
        EXPECT_EQ(outcome_of(link, transcript_before),
                  (Outcome{"stranger_left", "7", gbk("陌生人正在跟我聊天"), gbk("在线人数：2"),
                           swap_perspective(line)}));
    }
}

// Replies that reach the client together, in one read, are handled one by
// one: a partner leaving, then the new count, read as just that.
TEST(ReplyFraming, RepliesThatArriveTogetherAreHandledOneByOne) {
    HostileLink link;
    ASSERT_TRUE(link.start_run());
    ASSERT_TRUE(link.say(count_reply("2") + zero));
    ASSERT_TRUE(link.say(search_reply("7") + zero));
    const std::string transcript_before = link.transcript();
    const std::size_t events_before = link.run().connection.taken.size();

    const std::vector<std::string> replies = {private_message_reply("7", good_reply_line()) + zero,
                                              search_reply(left_marker()) + zero, count_reply("1") + zero};
    ASSERT_TRUE(link.say(replies[0] + replies[1] + replies[2]));
    const auto& taken = link.run().connection.taken;
    EXPECT_EQ(
        std::vector<std::string>(taken.begin() + static_cast<std::ptrdiff_t>(events_before), taken.end()),
        replies);
    EXPECT_EQ(outcome_of(link, transcript_before),
              (Outcome{"stranger_left", "7", gbk("状态：目前只有自己一人在线！"), gbk("在线人数：1"),
                       good_reply_line()}));
}

// A server that marks no ends is read as before: what it says in one go,
// after the client has taken what came before, is one reply.
TEST(ReplyFraming, RepliesWithoutZeroBytesAreTakenWholeAfterAPause) {
    HostileLink link;
    ASSERT_TRUE(link.start_run());
    const std::string transcript_before = link.transcript();
    const std::vector<std::string> replies = {count_reply("2"), search_reply("7"),
                                              private_message_reply("7", good_reply_line())};
    for (const std::string& reply : replies) ASSERT_TRUE(link.say(reply));
    EXPECT_EQ(link.run().connection.taken, replies);
    EXPECT_EQ(outcome_of(link, transcript_before),
              (Outcome{"paired", "7", gbk("陌生人正在跟我聊天"), gbk("在线人数：2"), good_reply_line()}));
}

// A server that marks no ends relays a line that a partner gave a zero byte.
// That reply's text ends at the zero byte, and the replies after it are read
// as before, each on its own: the zero byte does not make the client wait
// for zero bytes from then on, and glue what follows to the bytes behind it.
TEST(ReplyFraming, AZeroByteInARelayedLineEndsOnlyThatLine) {
    HostileLink link;
    ASSERT_TRUE(link.start_run());
    ASSERT_TRUE(link.say(count_reply("2")));
    ASSERT_TRUE(link.say(search_reply("7")));
    const std::string transcript_before = link.transcript();

    const std::string before = "<p>before</p>";
    const std::vector<std::string> lines = {"<p>one</p>", "<p>two</p>"};
    // Each reply goes out once the one before it has been handed on, as
    // replies a server spaces out arrive.
    const auto handed_on = [&](const std::string& line) {
        return wait_until([&] { return link.transcript().starts_with(line); });
    };
    link.say_now(private_message_reply("7", before + zero + "tail"));
    ASSERT_TRUE(handed_on(before));
    for (const std::string& line : lines) {
        link.say_now(private_message_reply("7", line));
        ASSERT_TRUE(handed_on(line)) << "a later line was never stored";
    }
    ASSERT_TRUE(link.client_took_everything());
    EXPECT_EQ(link.transcript(), lines[1] + lines[0] + before + transcript_before);
    EXPECT_EQ(link.run().connection.taken.size(), 5u);
}

}  // namespace
}  // namespace mivvo::testing
