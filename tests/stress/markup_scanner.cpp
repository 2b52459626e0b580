#include "tests/stress/markup_scanner.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include <vector>

#include "core/markup_restriction.h"

namespace mivvo::testing {
namespace {

// The allowed tag forms, with four kinds of hole:
//   {digits}    one or more ASCII digits
//   {points}    one or more ASCII digits, the number at most k_max_font_points
//   {face}      zero or more face characters
//   {emoticon}  "0" to "27", decimal, no leading zero
constexpr std::array<std::string_view, 14> k_tag_patterns{
    "<p>",
    "</p>",
    "<b>",
    "</b>",
    "<i>",
    "</i>",
    "<u>",
    "</u>",
    "</span>",
    "</font>",
    "<span style=font-size:{points}pt;>",
    "<font face={face}>",
    "<font face={face} color=rgb({digits},{digits},{digits})>",
    "<img src=img/{emoticon}.gif />",
};

constexpr int k_emoticon_count = 28;

// A pattern is compiled once into literals and holes, so that a tag is matched
// without reading the pattern text again.
enum class Hole { none, digits, points, face, emoticon };
struct Segment {
    Hole hole;
    std::string_view literal;  // for Hole::none
};
using Pattern = std::vector<Segment>;

Pattern compile(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, Hole>, 4> holes{{{"{digits}", Hole::digits},
                                                                             {"{points}", Hole::points},
                                                                             {"{face}", Hole::face},
                                                                             {"{emoticon}", Hole::emoticon}}};
    Pattern pattern;
    while (!text.empty()) {
        bool was_hole = false;
        for (const auto& [name, hole] : holes)
            if (text.starts_with(name)) {
                pattern.push_back({hole, {}});
                text.remove_prefix(name.size());
                was_hole = true;
            }
        if (was_hole) continue;
        const std::size_t literal_end = std::min(text.find('{', 1), text.size());
        pattern.push_back({Hole::none, text.substr(0, literal_end)});
        text.remove_prefix(literal_end);
    }
    return pattern;
}

const std::vector<Pattern>& patterns() {
    static const std::vector<Pattern> compiled = [] {
        std::vector<Pattern> all;
        for (const auto text : k_tag_patterns) all.push_back(compile(text));
        return all;
    }();
    return compiled;
}

bool is_ascii_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Length of the face character at text[at], or 0 when none stands there.
std::size_t face_char_length(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    const auto c = static_cast<unsigned char>(text[at]);
    if (is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-')
        return 1;
    if (c >= 0x81 && c <= 0xFE && at + 1 < text.size()) {
        const auto trail = static_cast<unsigned char>(text[at + 1]);
        if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) return 2;
    }
    return 0;
}

// Whether a run of digits, read as a decimal number, is at most `most`:
// without its leading zeros it has few enough digits, and their value is.
bool number_at_most(std::string_view digits, unsigned most) {
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    const std::string most_text = std::to_string(most);
    if (digits.size() != most_text.size()) return digits.size() < most_text.size();
    return digits <= most_text;
}

bool has_at(std::string_view text, std::size_t at, std::string_view literal) {
    if (text.size() - at < literal.size()) return false;
    for (std::size_t i = 0; i < literal.size(); ++i)
        if (text[at + i] != literal[i]) return false;
    return true;
}

// Does text from `at` to its end match the segments from `next` on? Holes try
// every length they could take, so the matcher does not rely on what follows
// them.
bool matches(const Pattern& pattern, std::size_t next, std::string_view text, std::size_t at) {
    for (; next < pattern.size(); ++next) {
        const Segment& segment = pattern[next];
        switch (segment.hole) {
        case Hole::none:
            if (!has_at(text, at, segment.literal)) return false;
            at += segment.literal.size();
            break;
        case Hole::digits:
            for (std::size_t end = at;
                 end < text.size() && is_ascii_digit(static_cast<unsigned char>(text[end])); ++end)
                if (matches(pattern, next + 1, text, end + 1)) return true;
            return false;
        case Hole::points:
            for (std::size_t end = at;
                 end < text.size() && is_ascii_digit(static_cast<unsigned char>(text[end])); ++end)
                if (number_at_most(text.substr(at, end + 1 - at), k_max_font_points) &&
                    matches(pattern, next + 1, text, end + 1))
                    return true;
            return false;
        case Hole::face:
            for (std::size_t end = at;;) {
                if (matches(pattern, next + 1, text, end)) return true;
                const std::size_t step = face_char_length(text, end);
                if (step == 0) return false;
                end += step;
            }
        case Hole::emoticon:
            for (int k = 0; k < k_emoticon_count; ++k) {
                const std::string number = std::to_string(k);
                if (has_at(text, at, number) && matches(pattern, next + 1, text, at + number.size()))
                    return true;
            }
            return false;
        }
    }
    return at == text.size();
}

// The entities the restriction writes, and the byte each one stands for.
struct Entity {
    std::string_view written;
    char shown;
};
constexpr std::array<Entity, 3> k_entities{{{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}}};

// Ends the innermost open element of the name with everything inside it;
// nothing when none is open.
void end_innermost(std::vector<std::string_view>& open, std::string_view name) {
    const auto innermost = std::find(open.rbegin(), open.rend(), name);
    if (innermost != open.rend()) open.erase(std::next(innermost).base(), open.end());
}

// The element a tag opens or closes: its name, or "" for an image, which
// opens none. A closing tag ends the innermost open element of its name. A
// paragraph never stands inside another, so it first ends one that is open.
void note_element(std::vector<std::string_view>& open, std::string_view tag) {
    const bool closing = tag.starts_with("</");
    std::string_view name = tag.substr(closing ? 2 : 1);
    name = name.substr(0, name.find_first_of(" >"));
    if (name == "img") return;
    if (closing) {
        end_innermost(open, name);
        return;
    }
    if (name == "p") end_innermost(open, name);
    open.push_back(name);
}

}  // namespace

bool is_allowed_tag_form(std::string_view tag) {
    for (const Pattern& pattern : patterns())
        if (matches(pattern, 0, tag, 0)) return true;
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
    // Where, in the shown text, a "<" was escaped, with the number of tags
    // kept before it: below the bound each must be one that starts no allowed
    // tag, or the restriction threw away good markup.
    struct Escaped {
        std::size_t at;
        std::size_t tags_before;
    };
    std::vector<Escaped> escaped_opens;
    std::vector<std::string_view> open_elements;
    std::size_t i = 0;
    while (i < restricted.size()) {
        const char c = restricted[i];
        if (c == '<') {
            const std::size_t close = restricted.find('>', i);
            if (close == std::string_view::npos) return fail(i, "a raw '<' without a closing '>'");
            const std::string_view tag = restricted.substr(i, close - i + 1);
            if (!is_allowed_tag_form(tag)) return fail(i, "a tag of no allowed form: " + std::string(tag));
            note_element(open_elements, tag);
            scan.tag_offsets.push_back(scan.shown.size());
            scan.shown.append(tag);
            i = close + 1;
        } else if (c == '>') {
            return fail(i, "a raw '>' outside any tag");
        } else if (c == '&') {
            const Entity* found = nullptr;
            for (const auto& entity : k_entities)
                if (restricted.substr(i).starts_with(entity.written)) found = &entity;
            if (!found) return fail(i, "an '&' that begins none of &lt; &gt; &amp;");
            if (found->shown == '<') escaped_opens.push_back({scan.shown.size(), scan.tag_offsets.size()});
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
    for (const auto [open, tags_before] : escaped_opens) {
        if (tags_before >= k_max_line_tags) break;
        if (!searched || close < open) {
            close = scan.shown.find('>', open);
            searched = true;
        }
        if (close == std::string::npos) break;
        if (is_allowed_tag_form(std::string_view(scan.shown).substr(open, close - open + 1)))
            return fail(open, "an allowed tag was escaped");
    }
    scan.left_open = open_elements.size();
    return scan;
}

namespace {

// How much of a line the restriction reads: whole characters, as many as the
// length bound holds. Where a byte starts a double-byte character is known
// only by reading from the start.
std::size_t read_length(std::string_view line) {
    std::size_t whole = 0;
    while (whole < line.size()) {
        // A double-byte character is a face character of two bytes; any
        // other byte stands alone.
        const std::size_t length = face_char_length(line, whole) == 2 ? 2 : 1;
        if (whole + length > k_max_line_bytes) break;
        whole += length;
    }
    return whole;
}

}  // namespace

std::string restriction_fault(std::string_view whole_line, std::string_view restricted) {
    const std::string_view read = whole_line.substr(0, read_length(whole_line));
    // A line that begins no paragraph is given one.
    const bool given_a_paragraph = !read.empty() && !read.starts_with("<p>");
    const std::string line = given_a_paragraph ? "<p>" + std::string(read) : std::string(read);
    const MarkupScan scan = scan_restricted_markup(restricted);
    if (!scan.ok) return scan.problem + " at " + std::to_string(scan.offset);
    if (!std::string_view(scan.shown).starts_with(line)) return "it does not read as the line that came in";
    std::string_view added = std::string_view(scan.shown).substr(line.size());
    while (!added.empty()) {
        const std::size_t end = added.find('>');
        if (!added.starts_with("</") || end == std::string_view::npos ||
            !is_allowed_tag_form(added.substr(0, end + 1)))
            return "it adds more than closing tags to the line";
        added.remove_prefix(end + 1);
    }
    const auto kept = std::count_if(scan.tag_offsets.begin(), scan.tag_offsets.end(),
                                    [&](std::size_t at) { return at < line.size(); });
    if (static_cast<std::size_t>(kept) > k_max_line_tags + (given_a_paragraph ? 1 : 0))
        return "it keeps more tags than the bound";
    if (scan.left_open != 0) return "it leaves " + std::to_string(scan.left_open) + " elements open";
    return {};
}

}  // namespace mivvo::testing
