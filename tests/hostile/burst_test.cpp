#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "core/transcript.h"
#include "tests/hostile/hostile_link.h"

namespace mivvo::testing {
namespace {

std::string numbered_line(int number) {
    char line[32];
    std::snprintf(line, sizeof line, "<p>line %04d</p>", number);
    return line;
}

// The line numbers in the order they stand.
std::vector<int> numbers_in(const std::string& text) {
    static const std::regex number("line ([0-9]{4})");
    std::vector<int> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        found.push_back(std::stoi((*it)[1]));
    return found;
}

// The ways the network may cut a burst of replies that are each
// `reply_size` bytes long.
struct Cut {
    const char* name;
    qint64 piece_size;  // 0: as the loopback delivers
};
std::vector<Cut> cuts_of_a_burst(qint64 reply_size) {
    return {
        {"as the loopback delivers", 0},
        {"in pieces that start anywhere", 997},
        {"in pieces of three whole replies", 3 * reply_size},
    };
}

// A link running, whose server delivers what it says as `cut` cuts it.
bool start_cut_link(HostileLink& link, const Cut& cut) {
    return link.start_run() && (cut.piece_size == 0 || link.deliver_in_pieces_of(cut.piece_size));
}

// A thousand replies without zero bytes, written back to back, reach the
// client in as many pieces as its pauses make of them, and each piece is one
// reply: one that starts with a whole private-message header is that
// message, its line running to the next separator; any other piece is a
// reply of no kind.
// Nothing is lost, repeated or put out of order, and the link still carries
// a good line afterwards.
TEST(HostileBurst, AThousandRepliesAtOnceAreHandledPieceByPiece) {
    constexpr int k_replies = 1000;
    const qint64 reply_size = static_cast<qint64>(private_message_reply("burst", numbered_line(0)).size());
    for (const Cut& cut : cuts_of_a_burst(reply_size)) {
        SCOPED_TRACE(cut.name);
        HostileLink link;
        ASSERT_TRUE(start_cut_link(link, cut));
        const std::size_t pieces_before = link.run().connection.taken.size();
        const std::size_t shown_before = link.view().shown_transcripts.size();

        for (int i = 0; i < k_replies; ++i) link.say_now(private_message_reply("burst", numbered_line(i)));
        ASSERT_TRUE(link.client_took_everything());

        const std::string header = private_message_reply("burst", "");
        std::vector<int> expected_newest_first;
        std::size_t messages = 0;
        const auto& pieces = link.run().connection.taken;
        for (auto piece = pieces.begin() + static_cast<std::ptrdiff_t>(pieces_before); piece != pieces.end();
             ++piece) {
            if (piece->rfind(header, 0) != 0) continue;
            ++messages;
            const std::string line =
                piece->substr(header.size(), piece->find("#$", header.size()) - header.size());
            const std::vector<int> number = numbers_in(line);
            if (!number.empty()) expected_newest_first.insert(expected_newest_first.begin(), number.front());
        }
        SCOPED_TRACE(std::to_string(pieces.size() - pieces_before) + " pieces, " + std::to_string(messages) +
                     " of them messages");
        EXPECT_GE(messages, 1u);
        EXPECT_EQ(link.view().shown_transcripts.size() - shown_before, messages);
        EXPECT_EQ(numbers_in(link.transcript()), expected_newest_first);
        EXPECT_TRUE(link.transcript().ends_with(welcome_block()));
        EXPECT_EQ(link.core().link.stranger_id, "burst");
        EXPECT_EQ(link.run().closed_events, 0);

        const std::string before_good = link.transcript();
        ASSERT_TRUE(link.say(private_message_reply("8", good_reply_line())));
        EXPECT_EQ(link.transcript(), good_reply_line() + before_good);
    }
}

// The same thousand replies, each ending with its zero byte, are a thousand
// replies however the network cuts or joins them: every line lands, in order.
TEST(HostileBurst, AThousandMarkedRepliesAtOnceAreAThousandReplies) {
    constexpr int k_replies = 1000;
    const std::string zero(1, '\0');
    const qint64 reply_size =
        static_cast<qint64>(private_message_reply("burst", numbered_line(0)).size() + 1);
    std::vector<int> newest_first;
    for (int i = k_replies - 1; i >= 0; --i) newest_first.push_back(i);
    for (const Cut& cut : cuts_of_a_burst(reply_size)) {
        SCOPED_TRACE(cut.name);
        HostileLink link;
        ASSERT_TRUE(start_cut_link(link, cut));
        const std::size_t replies_before = link.run().connection.taken.size();

        for (int i = 0; i < k_replies; ++i)
            link.say_now(private_message_reply("burst", numbered_line(i)) + zero);
        ASSERT_TRUE(link.client_took_everything());

        EXPECT_EQ(link.run().connection.taken.size() - replies_before, static_cast<std::size_t>(k_replies));
        EXPECT_EQ(numbers_in(link.transcript()), newest_first);
        EXPECT_TRUE(link.transcript().ends_with(welcome_block()));
        EXPECT_EQ(link.run().closed_events, 0);
    }
}

}  // namespace
}  // namespace mivvo::testing
