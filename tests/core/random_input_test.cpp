// Bytes from outside, whatever they hold, get a defined outcome: these
// feed the readers seeded random input and check what must hold for any.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/gbk_codec.h"
#include "core/markup_restriction.h"
#include "core/request_cipher.h"
#include "core/text.h"
#include "core/transcript.h"
#include "core/wire_protocol.h"
#include "tests/core/core_fixture.h"

namespace mivvo {
namespace {

using testing::CoreTest;

// One mebibyte, 1,048,576 bytes, the size of the largest random inputs.
constexpr std::size_t k_megabyte = 1 << 20;

// Draws each byte uniformly from lowest to 255; a lowest of 1 keeps zero bytes out, which matters
// where a reply's text ends at its first zero byte.
std::string random_bytes(std::mt19937& random, std::size_t size, int lowest = 0) {
    // The distribution is over int because uniform_int_distribution is not defined for char types;
    // the cast below keeps the low byte.
    std::uniform_int_distribution<int> byte(lowest, 255);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(byte(random));
    return bytes;
}

// Lines built from pieces of the template's markup, so that allowed tags,
// near-misses and stray brackets all turn up often.
std::string random_markup(std::mt19937& random) {
    // clang-format off
    static const std::vector<std::string> pieces = {
        "<", ">", "&", "/", " ", "<p>", "</p>", "<b>", "</u>", "<span style=font-size:", "pt;>",
        "<font face=", " color=rgb(", ",", ")", "<img src=img/", ".gif />", "1", "27", "28",
        "\xCE\xD2", "\xC4\xB0\xC9\xFA\xC8\xCB", "\x81", "x", "\"", "=",
    };
    // clang-format on
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    // From 0 to 40 pieces per line; a draw of 0 gives the empty line.
    std::uniform_int_distribution<int> length(0, 40);
    std::string line;
    for (int n = length(random); n > 0; --n) line += pieces[pick(random)];
    return line;
}

// Every "<" is closed by a ">" before the next "<", and every "&" starts
// one of the three escapes: the view can see no tag that the restriction
// did not pass whole, and no entity that the sender typed.
::testing::AssertionResult is_well_bracketed(std::string_view shown) {
    // in_tag is true while a '<' waits for its '>'.
    bool in_tag = false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char c = shown[i];
        if (c == '<') {
            if (in_tag) return ::testing::AssertionFailure() << "nested '<' at " << i;
            in_tag = true;
        } else if (c == '>') {
            if (!in_tag) return ::testing::AssertionFailure() << "stray '>' at " << i;
            in_tag = false;
        } else if (c == '&') {
            // Only the three escapes are accepted, so "&quot;" or a numeric entity counts as a raw
            // '&'.
            const std::string_view rest = shown.substr(i);
            if (!rest.starts_with("&amp;") && !rest.starts_with("&lt;") && !rest.starts_with("&gt;"))
                return ::testing::AssertionFailure() << "raw '&' at " << i;
        }
    }
    // A '<' left open at the end fails as well; "a<b" fails here, while "a&lt;b" passes.
    if (in_tag) return ::testing::AssertionFailure() << "unclosed '<'";
    return ::testing::AssertionSuccess();
}

// Strict UTF-8: the lead byte sets how many trail bytes follow, each trail must be 10xxxxxx, and
// the value must be in its shortest form, at most 0x10FFFF and no surrogate.
bool is_valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int trail = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            trail = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            trail = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            trail = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // i + trail must be an index inside the string, so a sequence cut off by the end fails;
        // "\xC3" alone has i 0, trail 1 and size 1, and fails.
        if (i + trail >= s.size()) return false;
        for (int k = 1; k <= trail; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            code = (code << 6) | (t & 0x3F);
        }
        // This is the smallest value each length may encode, indexed by trail count; "\xC0\x80"
        // gives 0 with trail 1, which is below 0x80, so that overlong form fails.
        static constexpr std::uint32_t lowest[] = {0, 0x80, 0x800, 0x10000};
        if (code < lowest[trail] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(trail) + 1;
    }
    return true;
}

// Tests the validator the later tests lean on: one decoded character must pass, and the truncated,
// overlong, surrogate, above-0x10FFFF and lone-trail inputs must fail.
TEST(RandomInput, UtfValidatorKnowsBadSequences) {
    EXPECT_TRUE(is_valid_utf8(gbk_to_utf8(gbk("我"))));
    // Each bad input is reported by its size, since its bytes are not printable text.
    for (const std::string bad : {"\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"})
        EXPECT_FALSE(is_valid_utf8(bad)) << bad.size();
}

// Sizes grow by 37 from 1 byte per round, so short and long inputs are both decoded; any bytes
// must decode to valid UTF-8.
TEST(RandomInput, CodecAlwaysGivesValidText) {
    std::mt19937 random(101);
    for (int round = 0; round < 200; ++round) {
        const std::string bytes = random_bytes(random, 1 + round * 37);
        const std::string utf8 = gbk_to_utf8(bytes);
        ASSERT_TRUE(is_valid_utf8(utf8)) << "round " << round;
        // What the encoder writes is GBK that decodes without a replacement.
        ASSERT_EQ(gbk_to_utf8(utf8_to_gbk(bytes)).find("\xEF\xBF\xBD"), std::string::npos)
            << "round " << round;
    }
    // One more check at a full megabyte.
    EXPECT_TRUE(is_valid_utf8(gbk_to_utf8(random_bytes(random, k_megabyte))));
}

// Both markup pieces and raw bytes must come out well bracketed. A megabyte of '<' alone can only
// pass if every bracket is escaped.
TEST(RandomInput, RestrictedLinesAreWellBracketed) {
    std::mt19937 random(202);
    for (int round = 0; round < 20000; ++round) {
        const std::string line = random_markup(random);
        ASSERT_TRUE(is_well_bracketed(restrict_line_markup(line))) << line;
    }
    EXPECT_TRUE(is_well_bracketed(restrict_line_markup(random_bytes(random, k_megabyte))));
    EXPECT_TRUE(is_well_bracketed(restrict_line_markup(std::string(k_megabyte, '<'))));
}

// split_text on "#$" must lose nothing: joining the fields with the separator gives the text back,
// and no field holds the separator. The trailing '#' is half a separator with nothing after it, so
// it must stay in the last field.
TEST(RandomInput, SplitFieldsJoinBackToTheText) {
    std::mt19937 random(303);
    for (int round = 0; round < 2000; ++round) {
        const std::string text = random_markup(random) + "#$" + random_markup(random) + "#";
        const auto fields = split_text(text, "#$");
        // front() needs at least one field, and the text always holds one separator.
        std::string joined = fields.front();
        for (std::size_t i = 1; i < fields.size(); ++i) joined += "#$" + fields[i];
        ASSERT_EQ(joined, text);
        for (const std::string& field : fields) ASSERT_EQ(field.find("#$"), std::string::npos);
    }
}

// Random envelopes of 0 to 299 bytes must all be refused.
TEST(RandomInput, CipherRefusesRandomEnvelopes) {
    std::mt19937 random(404);
    for (int round = 0; round < 300; ++round) {
        std::string envelope = random_bytes(random, static_cast<std::size_t>(round));
        // Even rounds of six bytes or more get a header of two marker bytes and then the count of
        // bytes after the header as four big-endian bytes; at round 10 the count is 4, written 00
        // 00 00 04.
        if (round % 2 == 0 && envelope.size() >= 6) {
            // A well-formed header, so the refusal has to come from the seal.
            const auto rest = static_cast<std::uint32_t>(envelope.size() - 6);
            envelope.replace(
                0, 6,
                std::string{'M', '1', static_cast<char>(rest >> 24), static_cast<char>(rest >> 16),
                            static_cast<char>(rest >> 8), static_cast<char>(rest)});
        }
        ASSERT_EQ(decrypt_data(envelope, "QXT", k_request_algorithm), std::nullopt) << round;
    }
}

// Each test starts linked to partner "abc", with the welcome block as the whole transcript, so any
// write to the file shows.
class RandomReplyTest : public CoreTest {
protected:
    RandomReplyTest() {
        core.link.connected = 1;
        core.link.stranger_id = "abc";
        write_transcript(welcome_block());
    }
};

// However the bytes look, one data event must be read once and cause no write, no message box and
// no change to the transcript.
TEST_F(RandomReplyTest, AnyBytesAreOneReplyWithADefinedOutcome) {
    std::mt19937 random(505);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // clang-format off
    const Case cases[] = {
        {"empty", ""},
        {"zero bytes only", std::string(1000, '\0')},
        {"invalid GBK", "\x81\x81\x81\xFF\xFE\x80#$\xA1"},
        {"separators only", std::string(20000, '#') + std::string(20000, '$')},
        {"many separators", [] {
             // 50,000 separators, 100,000 bytes in all.
             std::string s;
             for (int i = 0; i < 50000; ++i) s += "#$";
             return s;
         }()},
        {"a megabyte of random bytes", random_bytes(random, k_megabyte)},
        {"a megabyte without zero bytes", random_bytes(random, k_megabyte, 1)},
        {"search tag and a megabyte", search_tag() + "#$" + random_bytes(random, k_megabyte, 1)},
        {"count tag and a megabyte", online_count_tag() + "#$" + random_bytes(random, k_megabyte, 1)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the records before each case, so the call checks see only this case.
        forget_calls();
        receive(c.bytes);
        // The reply text runs up to the first zero byte: "zero bytes only" gives the empty text,
        // and when find returns npos the whole string is kept.
        const std::string text = c.bytes.substr(0, c.bytes.find('\0'));
        EXPECT_EQ(core.link.last_reply_text, text);
        // Exactly one call: reading the received bytes.
        EXPECT_EQ(client.calls, std::vector<std::string>{"take_received_bytes"});
        EXPECT_TRUE(client.sent.empty());
        EXPECT_TRUE(view.message_boxes.empty());
        EXPECT_EQ(transcript(), welcome_block());
    }
}

// A private message line, whether random markup or, in round 0, a megabyte of nonzero bytes, must
// set the sender from its first field and be stored ahead of the welcome block, well bracketed.
TEST_F(RandomReplyTest, RandomLinesAreStoredRestricted) {
    std::mt19937 random(606);
    for (int round = 0; round < 200; ++round) {
        // The transcript is reset each round, so the new line is the only thing ahead of the
        // welcome block.
        write_transcript(welcome_block());
        const std::string line = round == 0 ? random_bytes(random, k_megabyte, 1) : random_markup(random);
        // The line may hold "#$" itself; field 2 ends at the first one.
        const std::string field = line.substr(0, line.find("#$"));
        // Fields are the tag, a sender id that differs each round, and the line.
        receive(private_message_tag() + "#$s" + std::to_string(round) + "#$" + line);
        ASSERT_EQ(core.link.stranger_id, "s" + std::to_string(round));
        const auto stored = transcript();
        ASSERT_TRUE(stored.has_value());
        // Nothing of the line is dropped but what lies beyond the length bound
        // (the character that straddles it included).
        ASSERT_GE(stored->size(), welcome_block().size() + std::min(field.size(), k_max_line_bytes - 1));
        // The welcome block stays the file's tail, so the new line is written in front of it.
        ASSERT_EQ(stored->substr(stored->size() - welcome_block().size()), welcome_block());
        // Everything ahead of the welcome block is the stored line, and it must be well bracketed.
        ASSERT_TRUE(is_well_bracketed(stored->substr(0, stored->size() - welcome_block().size()))) << line;
    }
}

}  // namespace
}  // namespace mivvo
