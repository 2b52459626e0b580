#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/gbk_codec.h"
#include "core/transcript.h"
#include "core/wire_protocol.h"
#include "tests/hostile/hostile_link.h"
#include "tests/hostile/outcome.h"

namespace mivvo::testing {
namespace {

// Each reply alone on a fresh connection, after the well-formed replies that
// bring the client into the state the case needs. Whatever the reply holds,
// the client does what its kind says, and a good line still lands afterwards.
TEST(HostileReplies, EachReplyActsAsItsKindSaysAndAGoodLineStillLands) {
    const std::string talking = gbk("陌生人正在跟我聊天");
    const std::string others_online = gbk("状态：服务器已正常连接，请寻找陌生人！");
    const std::string only_me_online = gbk("状态：目前只有自己一人在线！");
    const std::string count_prefix = gbk("在线人数：");
    const std::string no_count = count_prefix + "0";
    const std::string zero(1, '\0');
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::string reply;
        Outcome expected;
        // A zero byte ends a reply, and the bytes behind it are the next.
        std::size_t replies = 1;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"invalid GBK in a chat line", {},
         private_message_reply("7", "<p>\x81\xFF\x80 \xC4</p>"),
         {"stranger_left", "7", talking, no_count, "<p>\x81\xFF\x80 \xC4</p>"}},
        {"invalid GBK in a chat line while paired", {search_reply("7")},
         private_message_reply("7", "<p>\xFE</p>"),
         {"paired", "7", talking, no_count, "<p>\xFE</p>"}},
        {"invalid GBK as the stranger's identifier", {},
         search_reply("\xFF\x81"),
         {"paired", "\xFF\x81", "", no_count, ""}},
        {"invalid GBK as the online count", {},
         count_reply("\x81\x30\xFF"),
         {"connected_idle", "", only_me_online, count_prefix + "\x81\x30\xFF", ""}},
        {"invalid GBK in the kind field", {search_reply("7")},
         "\x3E\xFF\xFE\xA3\xBA #$8#$<p>x</p>",
         {"paired", "7", "", no_count, ""}},
        {"a zero byte inside the chat line", {},
         private_message_reply("7", "<p>kept</p>" + zero + "<p>of no kind</p>"),
         {"stranger_left", "7", talking, no_count, "<p>kept</p>"}, 2},
        {"a zero byte before the next field", {},
         count_reply("5") + zero + "#$1",
         {"connected_idle", "", others_online, count_prefix + "5", ""}, 2},
        // The first reply had no zero byte, so this server marks no ends:
        // the zero byte ends the text of this reply alone, which is empty.
        {"a zero byte first", {search_reply("7")},
         zero + private_message_reply("8", "<p>x</p>"),
         {"paired", "7", "", no_count, ""}},
        {"an online count of 99999999999999999999", {},
         count_reply("99999999999999999999"),
         {"connected_idle", "", others_online, count_prefix + "99999999999999999999", ""}},
        {"an online count of -99999999999999999999", {},
         count_reply("-99999999999999999999"),
         {"connected_idle", "", only_me_online, count_prefix + "-99999999999999999999", ""}},
        {"markup that is not the template's", {search_reply("7")},
         private_message_reply("7", "<script>x</script><img src=http://x/ />"),
         {"paired", "7", talking, no_count, "<p>&lt;script&gt;x&lt;/script&gt;&lt;img src=http://x/ /&gt;</p>"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileLink link;
        ASSERT_TRUE(link.start_run());
        for (const std::string& reply : c.before) ASSERT_TRUE(link.say(reply));
        const std::string transcript_before = link.transcript();
        const std::size_t events_before = link.run().connection.taken.size();

        ASSERT_TRUE(link.say(c.reply));
        ASSERT_EQ(link.run().connection.taken.size(), events_before + c.replies) << "TCP split the reply";
        EXPECT_EQ(outcome_of(link, transcript_before), c.expected);

        const std::string before_good = link.transcript();
        ASSERT_TRUE(link.say(private_message_reply("8", good_reply_line())));
        EXPECT_EQ(link.transcript(), good_reply_line() + before_good);
        EXPECT_EQ(link.view().status_text, talking);
        EXPECT_EQ(link.core().link.stranger_id, "8");
    }
}

// A megabyte of noise arrives in whatever pieces TCP makes of it; each piece
// is a reply of no kind, so nothing changes, and the link still carries a
// good line afterwards.
TEST(HostileReplies, AMegabyteOfRandomBytesChangesNothing) {
    HostileLink link;
    ASSERT_TRUE(link.start_run());
    const std::size_t calls_before = link.view().calls.size();
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string noise(1 << 20, '\0');
    for (char& b : noise) b = static_cast<char>(byte(random));
    noise[0] = 'x';  // so the first piece surely starts no reply

    ASSERT_TRUE(link.say(noise));
    EXPECT_GE(link.run().connection.taken.size(), 1u);
    EXPECT_EQ(link.view().calls.size(), calls_before) << "a piece of noise was taken for a reply";
    EXPECT_EQ(pairing_state(link.core(), link.view()), "connected_idle");
    EXPECT_EQ(link.transcript(), welcome_block());
    EXPECT_EQ(link.run().closed_events, 0);

    ASSERT_TRUE(link.say(private_message_reply("8", good_reply_line())));
    EXPECT_EQ(link.transcript(), good_reply_line() + welcome_block());
}

// A reply cut between the two bytes of a character, by a server that marks
// no ends and pauses at the cut, arrives as two events: the first is a
// reply with a lone lead byte at its end, the second a reply of no kind.
// The lone byte stays in the file as it came and takes nothing from what
// follows it; the paragraph it left open is closed behind it.
TEST(HostileReplies, AReplyCutInsideACharacterIsTwoReplies) {
    HostileLink link;
    ASSERT_TRUE(link.start_run());
    const std::string line = "<p>" + gbk("今天好") + "</p>";
    const std::string reply = private_message_reply("7", line);
    const std::size_t cut = reply.find(gbk("好")) + 1;

    ASSERT_TRUE(link.say(reply.substr(0, cut)));
    ASSERT_TRUE(link.say(reply.substr(cut)));
    EXPECT_EQ(link.run().connection.taken.size(), 2u);
    const std::string first_half = line.substr(0, line.find(gbk("好")) + 1);
    EXPECT_EQ(link.transcript(), first_half + "</p>" + welcome_block());
    EXPECT_EQ(link.core().link.last_reply_text, reply.substr(cut));

    ASSERT_TRUE(link.say(private_message_reply("8", good_reply_line())));
    EXPECT_EQ(link.transcript(), good_reply_line() + first_half + "</p>" + welcome_block());
}

}  // namespace
}  // namespace mivvo::testing
