/*
 * Tests the byte-string helpers split_text, replace_text, text_to_integer, text_from_bytes and
 * count_text_bytes. Each test is a table of cases run under SCOPED_TRACE, so a failure names its
 * case. GBK-encoded cases built with gbk show that the helpers work on bytes, not characters, and
 * cases with zero bytes show those are treated as ordinary bytes.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/gbk_codec.h"

namespace mivvo {
namespace {

using Fields = std::vector<std::string>;

TEST(SplitText, KeepsEmptyFieldsWhereTheyArise) {
    struct Case {
        const char* name;
        std::string text;
        std::string separator;
        Fields fields;
    };
    // For a text holding n separators, split_text gives n+1 fields and keeps the empty ones, so
    // empty text gives one empty field. The separator must match as a whole byte run: in "a##$$b"
    // only the middle "#$" counts, which gives "a#" and "$b". An empty separator leaves the text
    // as one field.
    const Case cases[] = {
        {"empty text", "", "#$", {""}},
        {"no separator", "abc", "#$", {"abc"}},
        {"separator alone", "#$", "#$", {"", ""}},
        {"separators at both ends", "#$a#$", "#$", {"", "a", ""}},
        {"doubled separator", "a#$#$b", "#$", {"a", "", "b"}},
        {"three fields", "a#$b#$c", "#$", {"a", "b", "c"}},
        {"half separators", "a#b$c$#d", "#$", {"a#b$c$#d"}},
        {"separator after a stray half", "a##$$b", "#$", {"a#", "$b"}},
        {"GBK around the separator", gbk("我#$陌生人"), "#$", {gbk("我"), gbk("陌生人")}},
        {"empty separator", "a#$b", "", {"a#$b"}},
        {"zero bytes are plain bytes", std::string("a\0#$b", 5), "#$", {std::string("a\0", 2), "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split_text(c.text, c.separator), c.fields);
    }
}

TEST(ReplaceText, FirstOrEveryOccurrenceFromTheLeft) {
    struct Case {
        const char* name;
        std::string text, find, with;
        Occurrences which;
        std::string result;
    };
    // The scan runs left to right and resumes after the inserted replacement, so matches never
    // overlap and the new text is never searched again. For example, "aaa" with "aa" replaced by
    // "b" gives "ba", and replacing "a" with "aa" in "aa" gives "aaaa" without looping. An empty
    // search text changes nothing.
    const Case cases[] = {
        {"first of several", "a-b-c", "-", "+", Occurrences::first, "a+b-c"},
        {"every one", "a-b-c", "-", "+", Occurrences::every, "a+b+c"},
        {"no match", "abc", "x", "y", Occurrences::every, "abc"},
        {"empty text", "", "x", "y", Occurrences::every, ""},
        {"empty search text matches nothing", "abc", "", "y", Occurrences::every, "abc"},
        {"deletion", "a--b", "-", "", Occurrences::every, "ab"},
        {"matches do not overlap", "aaa", "aa", "b", Occurrences::every, "ba"},
        {"replacement holding the search text", "aa", "a", "aa", Occurrences::every, "aaaa"},
        {"replacement is not searched again", "ab", "a", "ba", Occurrences::first, "bab"},
        {"whole text", "abc", "abc", "", Occurrences::first, ""},
        {"case-sensitive", "Aa", "a", "b", Occurrences::every, "Ab"},
        {"GBK first", gbk("我陌生人我"), gbk("我"), gbk("你"), Occurrences::first, gbk("你陌生人我")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replace_text(c.text, c.find, c.with, c.which), c.result);
    }
}

TEST(TextToInteger, ReadsALeadingSignedDecimalAndSaturates) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* text;
        std::int64_t value;
    };
    // As tested, text_to_integer skips leading blanks and tabs, accepts one optional sign, and
    // reads digits up to the first non-digit. Text with no digit after the optional sign gives 0.
    // Values beyond the int64 range clamp to the nearest limit, so "9223372036854775808" gives max
    // and "-9223372036854775809" gives min.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"-3", -3},
        {"+7", 7},
        {"00012", 12},
        {"  12", 12},
        {"\t-5", -5},
        {"12a", 12},
        {"5 ", 5},
        {"a12", 0},
        {"", 0},
        {"-", 0},
        {"+-1", 0},
        {"- 1", 0},
        {"abc", 0},
        {"9223372036854775807", max},
        {"9223372036854775808", max},
        {"99999999999999999999", max},
        {"-9223372036854775808", min},
        {"-9223372036854775809", min},
        {"-99999999999999999999", min},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text_to_integer(c.text), c.value);
    }
    // Full-width digits are GBK characters, not digits.
    EXPECT_EQ(text_to_integer(gbk("１２")), 0);
}

TEST(TextFromBytes, EndsAtTheFirstZeroByte) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // The zero bytes are placed with explicit lengths so the std::string keeps them. Without the
    // length, the literal would end at the zero and the test would prove nothing.
    const Case cases[] = {
        {"no zero byte", "abc", "abc"},
        {"zero inside", std::string("ab\0cd", 5), "ab"},
        {"zero first", std::string("\0abc", 4), ""},
        {"zero last", std::string("abc\0", 4), "abc"},
        {"empty", "", ""},
        {"GBK kept whole", gbk("我") + std::string("\0x", 2), gbk("我")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(text_from_bytes(c.bytes)), c.text);
    }
}

TEST(CountTextBytes, CountsGbkBytesNotCharacters) {
    // The GBK character counts as two bytes, and 'a' adds one, giving 3. CR and LF are each
    // counted.
    EXPECT_EQ(count_text_bytes(gbk("我a")), 3u);
    EXPECT_EQ(count_text_bytes("\r\n"), 2u);
}

}  // namespace
}  // namespace mivvo
