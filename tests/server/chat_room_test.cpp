/*
 * Drives a ChatRoom through scripted steps in which clients are letters, and checks the replies
 * each step produces in readable form. Scenario maps each letter to the identifier that join
 * returned and sends requests built with the wire_protocol helpers. It decodes each delivery into
 * text such as "B: partner A", then sorts the replies stably by letter. run_scenario runs the
 * setup steps without checking them. For each later step it compares both the replies and whether
 * the room understood the request. Further tests cover relaying lines cut at a zero byte, refused
 * requests, identifier uniqueness and what the room logs.
 */
#include "tools/chat-server/chat_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/gbk_codec.h"
#include "core/text.h"
#include "core/wire_protocol.h"

namespace mivvo {
namespace {

// Clients are letters in the tables; the room's identifiers are opaque.
enum class Act { join, leave, search, re_search, message, raw };

// One action by one client, with the replies it should cause already sorted by client. understood
// is the expected result of handle_request; join and leave always leave it true.
struct Step {
    Act act;
    char who;
    // re_search: the identifier named; message: the addressee ('?' names
    // the alone marker).
    char target = 0;
    std::string text = {};  // message: the line; raw: the whole request
    std::vector<std::string> replies = {};
    bool understood = true;
};

class Scenario {
public:
    // Runs one step and gives its replies as "B: partner A", sorted by client.
    std::vector<std::string> run(const Step& step, bool& understood) {
        // The flag is shared across steps, so it is reset here; join and leave never touch it and
        // so report true.
        understood = true;
        switch (step.act) {
        // A second join under the same letter would overwrite the stored identifier. Using ids_.at
        // on later acts makes a letter that never joined throw std::out_of_range instead of
        // inventing an empty identifier.
        case Act::join: ids_[step.who] = room_.join(); break;
        case Act::leave: room_.leave(ids_.at(step.who)); break;
        case Act::search: understood = room_.handle_request(ids_.at(step.who), search_request()); break;
        case Act::re_search:
            understood = room_.handle_request(ids_.at(step.who), re_search_request(id_of(step.target)));
            break;
        case Act::message:
            understood = room_.handle_request(ids_.at(step.who),
                                              private_message_request(id_of(step.target), step.text));
            break;
        case Act::raw: understood = room_.handle_request(ids_.at(step.who), step.text); break;
        }
        std::vector<std::string> replies;
        // Only the deliveries taken here count as this step's replies, so each expected list names
        // just what this one act caused.
        for (const Delivery& d : room_.take_deliveries()) {
            // The server replaces a waiting count by a newer one, and
            // nothing else.
            EXPECT_EQ(d.is_count, d.reply.starts_with(online_count_tag())) << describe(d.reply);
            replies.push_back(letter_of(d.to) + ": " + describe(d.reply));
        }
        // The sort compares only the letter, and stable_sort keeps the room's order for each
        // client. That is how "B: left" is checked to come before "B: count 2" when A departs.
        std::stable_sort(replies.begin(), replies.end(),
                         [](const std::string& x, const std::string& y) { return x[0] < y[0]; });
        return replies;
    }

    std::vector<std::string> log;

private:
    // An unknown letter becomes text that is no identifier, so a request can name a client the
    // room never gave out.
    std::string id_of(char who) const {
        if (who == '?') return alone_marker();
        const auto found = ids_.find(who);
        return found == ids_.end() ? std::string("no such client") : found->second;
    }
    // This is a linear search over the few known clients. An identifier nobody holds is returned
    // as text rather than thrown, so the failure message shows it.
    std::string letter_of(const std::string& id) const {
        for (const auto& [letter, known] : ids_)
            if (known == id) return std::string(1, letter);
        return "unknown client " + id;
    }
    std::string describe(const std::string& reply) const {
        const auto fields = split_text(reply, field_separator());
        // A search reply with other than two fields falls through to "malformed", as does a reply
        // of no kind.
        switch (reply_kind(fields)) {
        case ReplyKind::online_count: return "count " + fields.at(1);
        case ReplyKind::search:
            if (fields.size() != 2) break;
            if (fields[1] == alone_marker()) return "alone";
            if (fields[1] == left_marker()) return "left";
            return "partner " + letter_of(fields[1]);
        case ReplyKind::private_message: {
            // The line is everything after the sender's identifier.
            const std::size_t line_start = private_message_tag().size() + 2 + fields.at(1).size() + 2;
            return "message from " + letter_of(fields[1]) + ": " + reply.substr(line_start);
        }
        case ReplyKind::none: break;
        }
        return "malformed reply " + reply;
    }

    // room_ is declared after log, so log already exists when the room's logging callback is built
    // and first called.
    ChatRoom room_{[this](const std::string& line) { log.push_back(line); }};
    std::map<char, std::string> ids_;
};

// A and B paired, C online and idle.
const std::vector<Step> k_pair_and_idle = {
    {Act::join, 'A'}, {Act::join, 'B'}, {Act::join, 'C'}, {Act::search, 'A'}, {Act::search, 'B'},
};

// Replies to setup steps and whether they were understood go unchecked. They only bring the room
// into the state the case needs.
void run_scenario(const std::vector<Step>& setup, const std::vector<Step>& steps) {
    Scenario scenario;
    bool understood = true;
    for (const Step& step : setup) scenario.run(step, understood);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Steps are counted from 1 in failure messages.
        SCOPED_TRACE("step " + std::to_string(i + 1));
        EXPECT_EQ(scenario.run(steps[i], understood), steps[i].replies);
        EXPECT_EQ(understood, steps[i].understood);
    }
}

TEST(ChatRoom, PairsSearchersAndTellsPartnersWhenTheyAreLeft) {
    const struct {
        const char* name;
        std::vector<Step> setup;
        std::vector<Step> steps;
        // clang-format off
    } cases[] = {
        {"every client hears each new count",
         {},
         {{Act::join, 'A', 0, "", {"A: count 1"}},
          {Act::join, 'B', 0, "", {"A: count 2", "B: count 2"}},
          {Act::leave, 'A', 0, "", {"B: count 1"}}}},
        {"a lone search gets the alone marker, every time",
         {{Act::join, 'A'}},
         {{Act::search, 'A', 0, "", {"A: alone"}}, {Act::re_search, 'A', '?', "", {"A: alone"}}}},
        {"a newcomer's search pairs with the one who waited alone",
         {{Act::join, 'A'}, {Act::search, 'A'}},
         {{Act::join, 'B', 0, "", {"A: count 2", "B: count 2"}},
          {Act::search, 'B', 0, "", {"A: partner B", "B: partner A"}}}},
        {"with others online but none waiting, a searcher waits quietly",
         {{Act::join, 'A'}, {Act::join, 'B'}},
         {{Act::search, 'A', 0, "", {}}, {Act::search, 'B', 0, "", {"A: partner B", "B: partner A"}}}},
        {"a re-search leaves the partner and pairs with the one waiting",
         {k_pair_and_idle.begin(), k_pair_and_idle.end()},
         {{Act::search, 'C', 0, "", {}},
          {Act::re_search, 'A', 'B', "", {"A: partner C", "B: left", "C: partner A"}}}},
        {"a re-search with nobody waiting leaves the searcher waiting",
         {k_pair_and_idle.begin(), k_pair_and_idle.end()},
         {{Act::re_search, 'B', 'A', "", {"A: left"}},
          {Act::search, 'C', 0, "", {"B: partner C", "C: partner B"}}}},
        // The client may still name a partner that left; the room knows better.
        {"a re-search naming someone else still leaves the real partner",
         {k_pair_and_idle.begin(), k_pair_and_idle.end()},
         {{Act::re_search, 'A', 'C', "", {"B: left"}}, {Act::re_search, 'B', '?', "", {"A: partner B", "B: partner A"}}}},
        {"a plain search while paired counts as a re-search",
         {k_pair_and_idle.begin(), k_pair_and_idle.end()},
         {{Act::search, 'A', 0, "", {"B: left"}}}},
        {"a departing client's partner hears it left before the new count",
         {k_pair_and_idle.begin(), k_pair_and_idle.end()},
         {{Act::leave, 'A', 0, "", {"B: left", "B: count 2", "C: count 2"}}}},
        {"a waiting client that leaves waits no more",
         {{Act::join, 'A'}, {Act::join, 'B'}, {Act::join, 'C'}, {Act::search, 'A'}},
         {{Act::leave, 'A', 0, "", {"B: count 2", "C: count 2"}},
          {Act::search, 'B', 0, "", {}},
          {Act::search, 'C', 0, "", {"B: partner C", "C: partner B"}}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The re-search cases show that the room pairs, and tells a partner it was left, by its
        // own record of who is paired, not by the identifier the request names.
        SCOPED_TRACE(c.name);
        run_scenario(c.setup, c.steps);
    }
}

TEST(ChatRoom, RelaysLinesBetweenPartnersOnly) {
    const std::string line = gbk("<p>你好 #$ 陌生人</p>");
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"a line reaches the partner whole, separators and all",
         {{Act::message, 'A', 'B', line, {"B: message from A: " + line}},
          {Act::message, 'B', 'A', "", {"A: message from B: "}}}},
        {"a line to a client that is not the partner goes nowhere",
         {{Act::message, 'A', 'C', line, {}}, {Act::message, 'C', 'A', line, {}}}},
        {"a line after the partner left goes nowhere",
         {{Act::re_search, 'B', 'A', "", {"A: left"}}, {Act::message, 'A', 'B', line, {}}}},
        {"a line to the alone marker goes nowhere", {{Act::message, 'C', '?', line, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from A and B paired with C idle, so lines between A and B show the
        // relay, and lines involving C show what is dropped.
        run_scenario(k_pair_and_idle, c.steps);
    }
}

// A zero byte ends a reply on the wire, so what follows one in a line would
// reach the partner as a reply of its own: a forged partner or left marker.
TEST(ChatRoom, ARelayedLineEndsAtItsFirstZeroByte) {
    const std::string zero(1, '\0');
    const std::string line = gbk("<p>hello</p>");
    const std::string forged = gbk(">寻找： #$999");
    const std::string after = gbk("还在吗？");
    const struct {
        const char* name;
        std::string sent;
        std::string relayed;
    } cases[] = {
        {"at the start", zero + forged, ""},
        {"in the middle", line + zero + forged, line},
        {"at the end", line + zero, line},
        {"the first of several", line + zero + forged + zero + forged, line},
        {"before a separator", line + zero + "#$" + forged, line},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two whole lines that follow, one in each direction, show that the cut left nothing
        // waiting to be glued onto the next line.
        run_scenario(k_pair_and_idle, {{Act::message, 'A', 'B', c.sent, {"B: message from A: " + c.relayed}},
                                       {Act::message, 'B', 'A', after, {"A: message from B: " + after}},
                                       {Act::message, 'A', 'B', after, {"B: message from A: " + after}}});
    }
}

TEST(ChatRoom, RefusesRequestsNoClientSends) {
    const std::string search = search_request();
    const struct {
        const char* name;
        std::string request;
    } cases[] = {
        {"empty", ""},
        {"a reply tag", online_count_tag() + "#$3"},
        {"search tag without its blank", gbk(">寻找：#$")},
        {"search with an identifier but no re-search text", search + "7"},
        {"search with other text after it", search + "7#$" + gbk("再见")},
        {"re-search text sharing the search's separator", search + gbk("重新寻找陌生人")},
        {"private message without the line's separator", private_message_tag() + "#$7"},
        {"plain text", "hello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused request must produce no delivery to anyone, and handle_request must return
        // false.
        run_scenario(k_pair_and_idle, {{Act::raw, 'A', 0, c.request, {}, false}});
    }
}

TEST(ChatRoom, IdentifiersAreNeverReusedAndHoldNoSeparator) {
    ChatRoom room;
    std::vector<std::string> seen;
    // After every even i (0, 2, … 48) leaves, 25 of the 50 stay online. The uniqueness check also
    // runs against identifiers whose owner has left, so reuse after a departure would be caught.
    for (int i = 0; i < 50; ++i) {
        const std::string id = room.join();
        EXPECT_FALSE(id.empty());
        EXPECT_EQ(id.find(field_separator()), std::string::npos);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 0) << id;
        seen.push_back(id);
        if (i % 2 == 0) room.leave(id);
    }
    EXPECT_EQ(room.online_count(), 25u);
}

TEST(ChatRoom, LogsPairingsButNeverWhatPeopleWrite) {
    Scenario scenario;
    bool understood = true;
    for (const Step& step : k_pair_and_idle) scenario.run(step, understood);
    scenario.run({Act::message, 'A', 'C', "secret words"}, understood);
    scenario.run({Act::message, 'A', 'B', "secret words"}, understood);
    // The explicit length of 12 keeps the zero byte; a plain literal would end the string at it.
    scenario.run({Act::message, 'A', 'B', std::string("secret\0words", 12)}, understood);

    // The three entries are the A–B pairing from setup, the line to C that was dropped and the
    // line cut at its zero byte. Neither the join steps nor the line relayed whole to B add an
    // entry.
    ASSERT_EQ(scenario.log.size(), 3u);
    EXPECT_NE(scenario.log[0].find("paired"), std::string::npos);
    EXPECT_NE(scenario.log[1].find("dropped"), std::string::npos);
    EXPECT_NE(scenario.log[2].find("cut"), std::string::npos);
    // Even the entry about the cut line holds neither half of the text.
    for (const auto& line : scenario.log) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("words"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace mivvo
