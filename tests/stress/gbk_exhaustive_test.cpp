// Every two-byte sequence that starts with a GBK lead byte, and every lead
// byte cut off at the end of a text, decodes to well-formed UTF-8. A lead byte
// that is not followed by a trail byte must not take the next byte with it:
// that byte may be a field separator or markup.

#include <gtest/gtest.h>

#include <string>

#include "core/gbk_codec.h"
#include "tests/stress/utf8_validity.h"

namespace mivvo {
namespace {

constexpr int k_first_lead = 0x81;
constexpr int k_last_lead = 0xFE;
const std::string k_replacement = "\xEF\xBF\xBD";

bool is_trail(int byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

std::string hex_pair(int lead, int second) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X %02X", lead, second);
    return text;
}

TEST(GbkExhaustive, EveryLeadByteWithEverySecondByteDecodesToWellFormedUtf8) {
    int failures = 0;
    for (int lead = k_first_lead; lead <= k_last_lead && failures < 5; ++lead) {
        for (int second = 0x00; second <= 0xFF; ++second) {
            const std::string gbk{static_cast<char>(lead), static_cast<char>(second)};
            const std::string utf8 = gbk_to_utf8(gbk);
            const auto bad = testing::first_invalid_utf8(utf8);
            bool ok = !bad.has_value();
            if (ok && is_trail(second)) {
                // One double-byte character: one code point.
                ok = testing::count_code_points(utf8) == 1;
            } else if (ok && second < 0x80) {
                // A lone lead byte, then the ASCII byte untouched.
                ok = utf8 == k_replacement + static_cast<char>(second);
            }
            if (!ok) {
                ++failures;
                ADD_FAILURE() << hex_pair(lead, second) << " decodes badly";
            }
        }
    }
}

TEST(GbkExhaustive, ALeadByteCutOffAtTheEndDecodesToOneReplacement) {
    for (int lead = k_first_lead; lead <= k_last_lead; ++lead) {
        SCOPED_TRACE(hex_pair(lead, 0).substr(0, 2));
        const char cut = static_cast<char>(lead);
        EXPECT_EQ(gbk_to_utf8(std::string(1, cut)), k_replacement);
        EXPECT_EQ(gbk_to_utf8("#$" + std::string(1, cut)), "#$" + k_replacement);
        // A whole character before it stays whole: 我 then the cut byte.
        EXPECT_EQ(gbk_to_utf8("\xCE\xD2" + std::string(1, cut)), "\xE6\x88\x91" + k_replacement);
    }
}

}  // namespace
}  // namespace mivvo
