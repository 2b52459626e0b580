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
// The client closes its side, turns sending off and says that the server
// cannot be reached; partner, count and transcript stay as they were. The
// next search connects again and sends nothing; lines of the new connection
// land in front of everything the file held, and the search after that
// goes out.
TEST(ConnectionReset, AtEveryStepSendingStopsAndTheNextSearchConnects) {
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

        ASSERT_TRUE(link.reset_connection());
        EXPECT_EQ(link.run().connection.closes, 1);
        EXPECT_EQ(link.run().closed_events, 1);
        Outcome lost = before;
        lost.pairing_state = before.stranger_id.empty() ? "not_connected" : "link_lost";
        lost.status_text = gbk("状态：服务器没开放或者网络故障！");
        EXPECT_EQ(outcome_of(link, ""), lost);

        const std::string left_behind = link.transcript();
        link.view().input = "draft";
        ASSERT_TRUE(link.search_connects_again());
        EXPECT_EQ(link.view().input, "draft");
        EXPECT_TRUE(link.requests().empty());
        ASSERT_TRUE(link.say(private_message_reply("8", good_reply_line())));
        EXPECT_EQ(link.transcript(), good_reply_line() + left_behind);
        EXPECT_EQ(link.view().status_text, gbk("陌生人正在跟我聊天"));

        search_for_stranger(link.core());
        ASSERT_TRUE(link.received_requests(1));
        EXPECT_EQ(link.requests(), std::vector<std::string>{re_search_request("8")});
    }
}

}  // namespace
}  // namespace mivvo::testing
