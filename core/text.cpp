/*
 * String helpers: splitting on a separator, replacing the first or every match, lenient integer
 * parsing with clamping, and cutting text at a zero byte.
 */
#include "core/text.h"

#include <limits>

namespace mivvo {

std::vector<std::string> split_text(std::string_view text, std::string_view separator) {
    std::vector<std::string> fields;
    // An empty separator would match everywhere, so the whole text becomes the single field.
    if (separator.empty()) {
        fields.emplace_back(text);
        return fields;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) break;
        fields.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // The tail is always kept: "a,,b" split on "," gives a, empty, b, and empty text gives one
    // empty field.
    fields.emplace_back(text.substr(start));
    return fields;
}

std::string replace_text(std::string_view text, std::string_view find, std::string_view with,
                         Occurrences which) {
    std::string result;
    // An empty pattern returns the text unchanged instead of looping forever.
    if (find.empty()) return std::string(text);
    result.reserve(text.size());
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(find, start);
        if (at == std::string_view::npos) break;
        result.append(text.substr(start, at - start)).append(with);
        start = at + find.size();
        if (which == Occurrences::first) break;
    }
    result.append(text.substr(start));
    return result;
}

std::int64_t text_to_integer(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate toward the negative side, whose range is the larger one.
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // value stays at or below zero; this is value*10 - digit < lowest rearranged, and division
        // rounding toward zero keeps the bound exact.
        if (value < (lowest + digit) / 10) {
            value = lowest;
            break;
        }
        value = value * 10 - digit;
    }
    if (negative) return value;
    // "9223372036854775808" reaches lowest, so it clamps to the maximum, or stays the minimum with
    // '-'; parsing stops at the first non-digit, so "12ab" gives 12.
    return value == lowest ? std::numeric_limits<std::int64_t>::max() : -value;
}

std::string_view text_from_bytes(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

}  // namespace mivvo
