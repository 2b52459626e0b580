#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/gbk_codec.h"
#include "core/search.h"
#include "core/send_message.h"
#include "core/wire_protocol.h"
#include "tests/hostile/hostile_link.h"
#include "tests/hostile/outcome.h"

namespace mivvo::testing {
namespace {

// The server resets the connection at each step of pairing and chatting.
// The client closes its side and changes nothing else: still connected as
// far as it knows, the same partner, status, controls and transcript, and
// no new connection until the program starts again. A search meanwhile
// breaks nothing. The next run of the program connects afresh and its
// lines land in front of everything the file held.
TEST(ConnectionReset, AtEveryStepTheClientOnlyClosesItsSide) {
    struct Case {
        const char* name;
        std::function<bool(HostileLink&)> steps;
        std::string state_before_reset;
    };
    const std::vector<Case> cases = {
        {"before the first reply", [](HostileLink&) { return true; }, "connected_idle"},
        {"after the count", [](HostileLink& link) { return link.say(count_reply("3")); }, "connected_idle"},
        {"after pairing",
         [](HostileLink& link) { return link.say(count_reply("3")) && link.say(search_reply("7")); },
         "paired"},
        {"mid-conversation",
         [](HostileLink& link) {
             if (!link.say(count_reply("3")) || !link.say(search_reply("7")) ||
                 !link.say(private_message_reply("7", "<p>hello</p>")))
                 return false;
             link.view().input = "hi";
             send_message(link.core());
             const std::string expected = private_message_request("7", "");
             return link.received_requests(1) && link.requests().front().starts_with(expected);
         },
         "paired"},
        {"inside a reply",
         [](HostileLink& link) {
             const std::string reply = private_message_reply("7", "<p>cut here</p>");
             return link.say(search_reply("7")) && link.say(reply.substr(0, reply.size() / 2));
         },
         "paired"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileLink link;
        ASSERT_TRUE(link.start_run());
        ASSERT_TRUE(c.steps(link));
        const Outcome before = outcome_of(link, "");
        ASSERT_EQ(before.pairing_state, c.state_before_reset);
        const std::vector<std::string> calls_before = link.view().calls;

        ASSERT_TRUE(link.reset_connection());
        EXPECT_EQ(link.run().connection.closes, 1);
        EXPECT_EQ(link.run().closed_events, 1);
        EXPECT_EQ(link.core().link.connected, 1);
        EXPECT_EQ(outcome_of(link, ""), before);
        EXPECT_EQ(link.view().calls, calls_before);

        search_for_stranger(link.core());
        EXPECT_FALSE(link.new_connection_waiting());

        const std::string left_behind = link.transcript();
        ASSERT_TRUE(link.start_run(/*reset_transcript=*/false));
        ASSERT_TRUE(link.say(private_message_reply("8", good_reply_line())));
        EXPECT_EQ(link.transcript(), good_reply_line() + left_behind);
        EXPECT_EQ(link.view().status_text, gbk("陌生人正在跟我聊天"));
    }
}

}  // namespace
}  // namespace mivvo::testing
