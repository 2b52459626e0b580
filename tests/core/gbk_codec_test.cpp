/*
 * Tests the UTF-8 and GBK conversions against fixed tables of cases. The tables cover encoding
 * through both utf8_to_gbk and gbk, the question marks written for what GBK cannot hold, the
 * replacement character written for bad bytes on decoding, and round trips. Each table is a list
 * of Case rows run in a loop under SCOPED_TRACE, so a failure names its row. The last test walks
 * the whole double-byte range and requires every code that decodes cleanly to encode back to the
 * same two bytes.
 */
#include "core/gbk_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace mivvo {
namespace {

// U+FFFD in UTF-8.
const std::string replacement = "\xEF\xBF\xBD";

// One table row: a label for the trace, the input bytes and the bytes expected out.
struct Case {
    const char* name;
    std::string from;
    std::string to;
};

TEST(GbkCodec, EncodesKnownCharacters) {
    // clang-format off
    const Case cases[] = {
        {"empty", "", ""},
        {"ASCII unchanged", "abc #$<>&", "abc #$<>&"},
        {"me", "我", "\xCE\xD2"},
        {"stranger", "陌生人", "\xC4\xB0\xC9\xFA\xC8\xCB"},
        {"full-width colon", "：", "\xA3\xBA"},
        {"search tag", ">寻找： ", "\x3E\xD1\xB0\xD5\xD2\xA3\xBA\x20"},
        {"face with full-width hyphen", "宋体－PUA", "\xCB\xCE\xCC\xE5\xA3\xAD" "PUA"},
        {"euro is the single byte 0x80", "€", "\x80"},
        {"U+F8F5 is the single byte 0xFF", "\xEF\xA3\xB5", "\xFF"},
        {"zero byte kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8_to_gbk(c.from), c.to);
        // gbk must agree with utf8_to_gbk on every row.
        EXPECT_EQ(gbk(c.from), c.to);
    }
}

// The table fixes how many question marks each failure costs: one for each truncated sequence and
// for the emoji, but three for the encoded surrogate.
TEST(GbkCodec, WritesQuestionMarksForWhatGbkCannotHold) {
    // clang-format off
    const Case cases[] = {
        {"emoji outside the BMP is one character", "a\xF0\x9F\x98\x80" "b", "a?b"},
        {"Thai letter", "\xE0\xB8\x81", "?"},
        {"U+0080 is not the euro", "\xC2\x80", "?"},
        {"truncated UTF-8", "a\xC3" "b", "a?b"},
        {"truncated three-byte UTF-8", "a\xE2\x82" "b", "a?b"},
        {"bytes that never start UTF-8", "\xFF\xFE", "??"},
        {"encoded surrogate", "a\xED\xA0\x80" "b", "a???b"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8_to_gbk(c.from), c.to);
    }
}

// A lead byte whose next byte cannot be a trail byte becomes one replacement character, and that
// next byte is read again on its own; so \x81\x30\x81\x30 gives replacement, '0', replacement,
// '0'.
TEST(GbkCodec, DecodesAndReplacesEveryBadByte) {
    // clang-format off
    const Case cases[] = {
        {"empty", "", ""},
        {"me", "\xCE\xD2", "我"},
        {"0x80 is the euro", "\x80", "€"},
        {"0xFF is U+F8F5", "\xFF", "\xEF\xA3\xB5"},
        {"lone lead byte at the end", "\xCE\xD2\xCE", "我" + replacement},
        {"lead byte before an ASCII digit keeps the digit", "\xCE" "0", replacement + "0"},
        {"lead byte before the separator keeps it", "\xA1" "#$", replacement + "#$"},
        {"0x7F is no trail byte", "\x81\x7F", replacement + "\x7F"},
        {"two bad pairs", "\x81\x30\x81\x30", replacement + "0" + replacement + "0"},
        {"zero byte kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gbk_to_utf8(c.from), c.to);
    }
}

TEST(GbkCodec, ProgramTextsRoundTrip) {
    const std::string texts[] = {
        "状态：陌生人已经离开！请重新寻找陌生人！",
        "聊天内容不能超过255个字符!",
        "Mivvo：有时我们会伤心或者郁闷，身边又没有朋友可以倾诉，或者不方便跟他/她讲",
        "楷体_GB2312 仿宋_GB2312 新宋体 黑体",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // Encoding and then decoding must give the text back, so each character these strings use
        // must be one GBK holds.
        EXPECT_EQ(gbk_to_utf8(gbk(text)), text);
    }
}

// Every double-byte code that decodes to a character encodes back to the
// same two bytes, so a text read from the wire or the file and written
// again keeps its bytes.
TEST(GbkCodec, EveryDoubleByteCharacterRoundTrips) {
    int characters = 0;
    // Leads 0x81 to 0xFE and trails 0x40 to 0xFE, with 0x7F skipped, span every pair the decoder
    // could take as one character.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string decoded = gbk_to_utf8(bytes);
            // A pair that decodes to a replacement is no character, so it is neither counted nor
            // checked.
            if (decoded.find(replacement) != std::string::npos) continue;
            ++characters;
            // ASSERT ends the test at the first mismatch, which is printed as the pair in hex.
            ASSERT_EQ(utf8_to_gbk(decoded), bytes) << std::hex << lead << ' ' << trail;
        }
    }
    // GBK holds 21886 double-byte codes; code page 936 adds its user area.
    EXPECT_GE(characters, 21886);
}

}  // namespace
}  // namespace mivvo
