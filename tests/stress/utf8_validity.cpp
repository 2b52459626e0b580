/*
 * Checks UTF-8 for the stress tests. first_invalid_utf8 walks one sequence at a time and returns
 * the offset of the lead byte of the first ill-formed one. count_code_points counts bytes that are
 * not continuations, which matches the code points only for text the first has passed.
 */
#include "tests/stress/utf8_validity.h"

namespace mivvo::testing {

std::optional<std::size_t> first_invalid_utf8(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto is_continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The well-formed byte sequences of the Unicode standard: the range
        // of the second byte narrows after E0, ED, F0 and F4.
        std::size_t length = 0;
        // Lead bytes C0 and C1 are left out because they could only make overlong forms.
        unsigned char second_low = 0x80, second_high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // E0 with a second byte below A0 would be overlong; ED above 9F would be a surrogate,
            // as in ED A0 80 for U+D800.
            if (lead == 0xE0) second_low = 0xA0;
            if (lead == 0xED) second_high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // F0 below 90 would be overlong; F4 above 8F would pass U+10FFFF.
            if (lead == 0xF0) second_low = 0x90;
            if (lead == 0xF4) second_high = 0x8F;
        } else {
            // Lone continuation bytes 80 to BF, C0, C1 and F5 to FF start no sequence.
            return i;
        }
        // The lead's offset is returned even when a later byte is bad: "E0 80 80" gives 0.
        if (i + 1 >= text.size() || byte(i + 1) < second_low || byte(i + 1) > second_high) return i;
        for (std::size_t k = 2; k < length; ++k)
            if (!is_continuation(i + k)) return i;
        i += length;
    }
    return std::nullopt;
}

std::size_t count_code_points(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace mivvo::testing
