#include "core/markup_restriction.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mivvo {
namespace {

// A received line may carry only the markup that our own chat-line template
// produces, written exactly as the template writes it; anything else shows as
// the text it is.
//
// Every line passes through here, and a template line is mostly tags, so the
// tags are parsed in place from their "<": none of the allowed forms holds a
// ">" before its last byte, so a form that parses from a "<" ends exactly at
// the first ">" behind it, and one that does not parse cannot end there.

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

bool is_ascii_face_char(unsigned char c) {
    return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
}

bool is_gbk_lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool is_gbk_trail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// Reads an allowed tag form from the front of the text, one piece at a time.
class TagReader {
public:
    explicit TagReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    std::size_t read_so_far(const char* start) const { return static_cast<std::size_t>(at_ - start); }

    // The literal's length is known when compiling, so the comparison is a
    // few loads rather than a call.
    template <std::size_t N>
    bool literal(const char (&s)[N]) {
        constexpr std::size_t length = N - 1;
        if (static_cast<std::size_t>(end_ - at_) < length || std::memcmp(at_, s, length) != 0) return false;
        at_ += length;
        return true;
    }

    bool digits() {
        const char* start = at_;
        while (at_ < end_ && is_digit(static_cast<unsigned char>(*at_))) ++at_;
        return at_ != start;
    }

    // One or more digits whose value is at most `most`.
    bool number_up_to(unsigned most) {
        unsigned value = 0;
        const char* start = at_;
        for (; at_ < end_ && is_digit(static_cast<unsigned char>(*at_)); ++at_)
            if (value <= most) value = value * 10 + static_cast<unsigned>(*at_ - '0');
        return at_ != start && value <= most;
    }

    // Zero or more face characters: ASCII letters, digits, "_", "-", or whole
    // GBK double-byte characters.
    void face_name() {
        for (;;) {
            if (at_ == end_) return;
            const auto c = static_cast<unsigned char>(*at_);
            if (is_ascii_face_char(c)) {
                ++at_;
            } else if (is_gbk_lead(c) && end_ - at_ >= 2 &&
                       is_gbk_trail(static_cast<unsigned char>(at_[1]))) {
                at_ += 2;
            } else {
                return;
            }
        }
    }

    // "0" to "27", without leading zeros.
    bool emoticon_number() {
        if (at_ == end_ || !is_digit(static_cast<unsigned char>(*at_))) return false;
        const int first = *at_ - '0';
        const bool second = end_ - at_ >= 2 && is_digit(static_cast<unsigned char>(at_[1]));
        if (!second) {
            ++at_;
            return true;
        }
        if (end_ - at_ >= 3 && is_digit(static_cast<unsigned char>(at_[2]))) return false;
        if (first == 0 || first * 10 + (at_[1] - '0') > 27) return false;
        at_ += 2;
        return true;
    }

private:
    const char* at_;
    const char* end_;
};

// The elements a kept tag opens or closes; an image opens none.
enum class Element : unsigned char { none, p, b, i, u, span, font };

struct TagForm {
    std::size_t length = 0;  // 0: no allowed tag
    Element element = Element::none;
    bool closing = false;
};

// The allowed tag that starts the text (at its "<"), if any.
TagForm allowed_tag(std::string_view text) {
    if (text.size() < 3) return {};
    TagReader r(text);
    const char* start = text.data();
    const auto taken = [&](bool ok, Element element, bool closing = false) {
        return ok ? TagForm{r.read_so_far(start), element, closing} : TagForm{};
    };
    switch (text[1]) {
    case 'p': return taken(r.literal("<p>"), Element::p);
    case 'b': return taken(r.literal("<b>"), Element::b);
    case 'u': return taken(r.literal("<u>"), Element::u);
    case 'i':
        if (r.literal("<i>")) return {r.read_so_far(start), Element::i, false};
        return taken(r.literal("<img src=img/") && r.emoticon_number() && r.literal(".gif />"),
                     Element::none);
    case 's':
        return taken(
            r.literal("<span style=font-size:") && r.number_up_to(k_max_font_points) && r.literal("pt;>"),
            Element::span);
    case 'f':
        if (!r.literal("<font face=")) return {};
        r.face_name();
        if (r.literal(">")) return {r.read_so_far(start), Element::font, false};
        return taken(r.literal(" color=rgb(") && r.digits() && r.literal(",") && r.digits() &&
                         r.literal(",") && r.digits() && r.literal(")>"),
                     Element::font);
    case '/':
        switch (text[2]) {
        case 'p': return taken(r.literal("</p>"), Element::p, true);
        case 'b': return taken(r.literal("</b>"), Element::b, true);
        case 'i': return taken(r.literal("</i>"), Element::i, true);
        case 'u': return taken(r.literal("</u>"), Element::u, true);
        case 's': return taken(r.literal("</span>"), Element::span, true);
        case 'f': return taken(r.literal("</font>"), Element::font, true);
        default: return {};
        }
    default: return {};
    }
}

std::string_view closing_tag(Element element) {
    switch (element) {
    case Element::p: return "</p>";
    case Element::b: return "</b>";
    case Element::i: return "</i>";
    case Element::u: return "</u>";
    case Element::span: return "</span>";
    case Element::font: return "</font>";
    case Element::none: break;
    }
    return {};
}

// The elements a line's kept tags leave open, innermost last, as an HTML
// reader nests them: a closing tag ends the innermost open element of its
// name and everything opened inside it, and one that matches nothing ends
// nothing. A paragraph does not stand inside another: one that begins while
// another is open ends that one first, with everything opened inside it.
class OpenElements {
public:
    void note(const TagForm& tag) {
        if (tag.element == Element::none) return;
        if (!tag.closing) {
            if (tag.element == Element::p) end_innermost(Element::p);
            open_[depth_++] = tag.element;
            return;
        }
        end_innermost(tag.element);
    }
    bool empty() const { return depth_ == 0; }
    void close_all(std::string& out) {
        while (depth_ > 0) out.append(closing_tag(open_[--depth_]));
    }

private:
    // Ends the innermost open element of the kind, with all inside it.
    void end_innermost(Element element) {
        for (std::size_t at = depth_; at > 0; --at)
            if (open_[at - 1] == element) {
                depth_ = at - 1;
                return;
            }
    }

    // Every kept tag opens at most one element, and so does the paragraph a
    // line may be given in front.
    std::array<Element, k_max_line_tags + 1> open_;
    std::size_t depth_ = 0;
};

bool is_special(char c) { return c == '<' || c == '>' || c == '&'; }

// Where the next "<", ">" or "&" at or after p stands, or `end`. Many bytes at
// a time where the processor allows: a long message is mostly plain text,
// while in markup the next one is often the very next byte.
const char* find_special(const char* begin, const char* p, const char* end) {
    if (p == end || is_special(*p)) return p;
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i gt = _mm_set1_epi8('>');
    const __m128i amp = _mm_set1_epi8('&');
    const auto hits = [&](const char* at) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, lt), _mm_cmpeq_epi8(chunk, gt)),
                            _mm_cmpeq_epi8(chunk, amp));
    };
    const auto first_hit = [&](const char* at) { return static_cast<unsigned>(_mm_movemask_epi8(hits(at))); };
    if (end - p >= 16) {
        if (const unsigned mask = first_hit(p)) return p + __builtin_ctz(mask);
        p += 16;
        // Four blocks per test while the text runs long; the block that hit
        // is found afterwards.
        while (end - p >= 64) {
            const __m128i any =
                _mm_or_si128(_mm_or_si128(hits(p), hits(p + 16)), _mm_or_si128(hits(p + 32), hits(p + 48)));
            if (_mm_movemask_epi8(any) != 0) break;
            p += 64;
        }
        while (end - p >= 16) {
            if (const unsigned mask = first_hit(p)) return p + __builtin_ctz(mask);
            p += 16;
        }
    }
    // The last few bytes: one block that ends at the end of the line, with
    // the bytes before p masked off, when the line is long enough for it.
    if (p < end && end - begin >= 16) {
        const auto before = static_cast<unsigned>(16 - (end - p));
        const unsigned mask = first_hit(end - 16) >> before;
        return mask != 0 ? p + __builtin_ctz(mask) : end;
    }
#endif
    while (p < end && !is_special(*p)) ++p;
    return p;
}

// An entity is copied as one whole block of k_entity_room bytes (a fixed-size
// copy is a few stores, not a call); only its own length counts as written.
constexpr std::size_t k_entity_room = 8;
constexpr std::size_t k_short_stretch = 16;
struct Entity {
    char bytes[k_entity_room];
    std::size_t size;
};
constexpr Entity k_lt{"&lt;", 4};
constexpr Entity k_gt{"&gt;", 4};
constexpr Entity k_amp{"&amp;", 5};

constexpr std::string_view k_paragraph_open = "<p>";

// The longest start of the line that holds at most `most` bytes and ends
// between two characters. Characters are told apart from the start, as a
// lead byte followed by a trail byte is one.
std::string_view whole_characters_up_to(std::string_view line, std::size_t most) {
    if (line.size() <= most) return line;
    std::size_t end = 0;
    for (;;) {
        const bool pair = is_gbk_lead(static_cast<unsigned char>(line[end])) && end + 1 < line.size() &&
                          is_gbk_trail(static_cast<unsigned char>(line[end + 1]));
        const std::size_t next = end + (pair ? 2 : 1);
        if (next > most) return line.substr(0, end);
        end = next;
    }
}

}  // namespace

std::string restrict_line_markup(std::string_view whole_line) {
    // Allowed tags and plain text stay as they are, so bytes are copied in
    // whole stretches, only up to each character that has to be escaped. Most
    // lines need no escape at all and come out as one copy.
    //
    // What a line costs the view grows with its tags, steeply with how deep
    // they nest, and what it leaves open nests every line behind it in the
    // transcript. So a line keeps at most k_max_line_tags tags, and whatever
    // it leaves open is closed at its end. Our own lines hold under half that
    // many tags and leave nothing open, so they pass unchanged.
    //
    // The rest grows with the length of the line: a long run of text with no
    // place to break it costs Qt's line breaking dearly, the more so in many
    // nested spans. So only the first k_max_line_bytes are read, more than
    // twice the longest line of ours.
    const std::string_view line = whole_characters_up_to(whole_line, k_max_line_bytes);
    std::string out;
    OpenElements open;
    std::size_t tags = 0;
    std::size_t written = 0;
    // Every line of the transcript begins a paragraph of its own, as our
    // own lines do: text or an inline element in front of the lines before
    // would make one block with whatever stood first, which then changes
    // with every line put in front of it.
    const bool opens_a_paragraph = line.empty() || line.starts_with(k_paragraph_open);
    if (!opens_a_paragraph) {
        out = k_paragraph_open;
        written = out.size();
        open.note({out.size(), Element::p, false});
    }
    const auto make_room = [&](std::size_t n) {
        if (out.size() - written >= n) return;
        out.resize(std::max(out.size() * 2, written + n + line.size() / 2 + k_entity_room));
    };
    const char* p = line.data();
    const char* const end = p + line.size();
    const char* kept = p;  // the bytes from here to p go out unchanged
    const auto escape = [&](const Entity& entity) {
        const auto stretch = static_cast<std::size_t>(p - kept);
        make_room(std::max(stretch, k_short_stretch) + k_entity_room);
        // Between escapes the stretches are mostly short: one fixed-size copy
        // (more than needed, the surplus overwritten next) beats a call.
        if (stretch <= k_short_stretch && end - kept >= static_cast<std::ptrdiff_t>(k_short_stretch))
            std::memcpy(out.data() + written, kept, k_short_stretch);
        else
            std::memcpy(out.data() + written, kept, stretch);
        std::memcpy(out.data() + written + stretch, entity.bytes, k_entity_room);
        written += stretch + entity.size;
        kept = ++p;
    };
    for (;;) {
        p = find_special(line.data(), p, end);
        if (p == end) break;
        switch (*p) {
        case '<': {
            const TagForm tag =
                tags < k_max_line_tags ? allowed_tag({p, static_cast<std::size_t>(end - p)}) : TagForm{};
            if (tag.length == 0) {
                escape(k_lt);
                break;
            }
            ++tags;
            open.note(tag);
            p += tag.length;
            break;
        }
        case '>': escape(k_gt); break;
        default: escape(k_amp); break;
        }
    }
    if (kept == line.data() && open.empty() && opens_a_paragraph) return std::string(line);
    const auto rest = static_cast<std::size_t>(end - kept);
    make_room(rest);
    std::memcpy(out.data() + written, kept, rest);
    out.resize(written + rest);
    open.close_all(out);
    return out;
}

}  // namespace mivvo
