#include "tests/stress/markup_scanner.h"

#include <array>
#include <vector>

namespace mivvo::testing {
namespace {

// The allowed tag forms, with three kinds of hole:
//   {digits}    one or more ASCII digits
//   {face}      zero or more face characters
//   {emoticon}  "0" to "27", decimal, no leading zero
constexpr std::array<std::string_view, 14> k_tag_patterns{
    "<p>", "</p>", "<b>", "</b>", "<i>", "</i>", "<u>", "</u>", "</span>", "</font>",
    "<span style=font-size:{digits}pt;>",
    "<font face={face}>",
    "<font face={face} color=rgb({digits},{digits},{digits})>",
    "<img src=img/{emoticon}.gif />",
};

constexpr std::string_view k_digits_hole = "{digits}";
constexpr std::string_view k_face_hole = "{face}";
constexpr std::string_view k_emoticon_hole = "{emoticon}";
constexpr int k_emoticon_count = 28;

bool is_ascii_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Length of the face character at the front of s, or 0 when none stands there.
std::size_t face_char_length(std::string_view s) {
    if (s.empty()) return 0;
    const auto c = static_cast<unsigned char>(s[0]);
    if (is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
        c == '-')
        return 1;
    if (c >= 0x81 && c <= 0xFE && s.size() >= 2) {
        const auto trail = static_cast<unsigned char>(s[1]);
        if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) return 2;
    }
    return 0;
}

// Does the whole of `text` match the whole of `pattern`? Holes try every
// length they could take, so the matcher does not rely on what follows them.
bool matches(std::string_view pattern, std::string_view text) {
    if (pattern.empty()) return text.empty();
    if (pattern.starts_with(k_digits_hole)) {
        const auto rest = pattern.substr(k_digits_hole.size());
        for (std::size_t n = 0; n < text.size() && is_ascii_digit(static_cast<unsigned char>(text[n]));
             ++n)
            if (matches(rest, text.substr(n + 1))) return true;
        return false;
    }
    if (pattern.starts_with(k_face_hole)) {
        const auto rest = pattern.substr(k_face_hole.size());
        std::size_t n = 0;
        for (;;) {
            if (matches(rest, text.substr(n))) return true;
            const std::size_t step = face_char_length(text.substr(n));
            if (step == 0) return false;
            n += step;
        }
    }
    if (pattern.starts_with(k_emoticon_hole)) {
        const auto rest = pattern.substr(k_emoticon_hole.size());
        for (int k = 0; k < k_emoticon_count; ++k) {
            const std::string number = std::to_string(k);
            if (text.starts_with(number) && matches(rest, text.substr(number.size()))) return true;
        }
        return false;
    }
    if (text.empty() || pattern[0] != text[0]) return false;
    return matches(pattern.substr(1), text.substr(1));
}

// The entities the restriction writes, and the byte each one stands for.
struct Entity {
    std::string_view written;
    char shown;
};
constexpr std::array<Entity, 3> k_entities{{{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}}};

}  // namespace

bool is_allowed_tag_form(std::string_view tag) {
    for (const auto pattern : k_tag_patterns)
        if (matches(pattern, tag)) return true;
    return false;
}

MarkupScan scan_restricted_markup(std::string_view restricted) {
    MarkupScan scan;
    scan.shown.reserve(restricted.size());
    const auto fail = [&scan](std::size_t at, std::string problem) {
        scan.ok = false;
        scan.offset = at;
        scan.problem = std::move(problem);
        return scan;
    };
    // Where, in the shown text, a "<" was escaped: each must be one that
    // starts no allowed tag, or the restriction threw away good markup.
    std::vector<std::size_t> escaped_opens;
    std::size_t i = 0;
    while (i < restricted.size()) {
        const char c = restricted[i];
        if (c == '<') {
            const std::size_t close = restricted.find('>', i);
            if (close == std::string_view::npos) return fail(i, "a raw '<' without a closing '>'");
            const std::string_view tag = restricted.substr(i, close - i + 1);
            if (!is_allowed_tag_form(tag)) return fail(i, "a tag of no allowed form: " + std::string(tag));
            scan.shown.append(tag);
            i = close + 1;
        } else if (c == '>') {
            return fail(i, "a raw '>' outside any tag");
        } else if (c == '&') {
            const Entity* found = nullptr;
            for (const auto& entity : k_entities)
                if (restricted.substr(i).starts_with(entity.written)) found = &entity;
            if (!found) return fail(i, "an '&' that begins none of &lt; &gt; &amp;");
            if (found->shown == '<') escaped_opens.push_back(scan.shown.size());
            scan.shown.push_back(found->shown);
            i += found->written.size();
        } else {
            scan.shown.push_back(c);
            ++i;
        }
    }
    // The opens come in order, so one search for the next ">" serves every
    // open that lies before it.
    std::size_t close = 0;
    bool searched = false;
    for (const std::size_t open : escaped_opens) {
        if (!searched || close < open) {
            close = scan.shown.find('>', open);
            searched = true;
        }
        if (close == std::string::npos) break;
        if (is_allowed_tag_form(std::string_view(scan.shown).substr(open, close - open + 1)))
            return fail(open, "an allowed tag was escaped");
    }
    return scan;
}

}  // namespace mivvo::testing
