#include <string>
#include <string_view>

#include "core/chat_core.h"

namespace mivvo {
namespace {

// A received line may carry only the markup that our own chat-line template
// produces, written exactly as the template writes it; anything else shows as
// the text it is.

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

bool is_ascii_face_char(unsigned char c) {
    return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
}

// Consumes the literal at the front of s.
bool take(std::string_view& s, std::string_view literal) {
    if (!s.starts_with(literal)) return false;
    s.remove_prefix(literal.size());
    return true;
}

bool take_digits(std::string_view& s) {
    std::size_t n = 0;
    while (n < s.size() && is_digit(static_cast<unsigned char>(s[n]))) ++n;
    s.remove_prefix(n);
    return n > 0;
}

// Zero or more face characters: ASCII letters, digits, "_", "-", or whole
// GBK double-byte characters.
void take_face_name(std::string_view& s) {
    std::size_t n = 0;
    for (;;) {
        if (n < s.size() && is_ascii_face_char(static_cast<unsigned char>(s[n]))) {
            ++n;
            continue;
        }
        if (n + 1 < s.size()) {
            const auto lead = static_cast<unsigned char>(s[n]);
            const auto trail = static_cast<unsigned char>(s[n + 1]);
            if (lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F) {
                n += 2;
                continue;
            }
        }
        break;
    }
    s.remove_prefix(n);
}

// "0" to "27", without leading zeros.
bool take_emoticon_number(std::string_view& s) {
    std::size_t n = 0;
    while (n < s.size() && n < 3 && is_digit(static_cast<unsigned char>(s[n]))) ++n;
    if (n == 0 || n > 2 || (n == 2 && s[0] == '0')) return false;
    const int value = n == 1 ? s[0] - '0' : (s[0] - '0') * 10 + (s[1] - '0');
    if (value > 27) return false;
    s.remove_prefix(n);
    return true;
}

bool is_allowed_tag(std::string_view tag) {
    static constexpr std::string_view plain[] = {"<p>", "</p>", "<b>",    "</b>",   "<i>",
                                                 "</i>", "<u>", "</u>", "</span>", "</font>"};
    for (const auto p : plain)
        if (tag == p) return true;

    std::string_view s = tag;
    if (take(s, "<span style=font-size:")) return take_digits(s) && s == "pt;>";
    if (take(s, "<font face=")) {
        take_face_name(s);
        if (s == ">") return true;
        return take(s, " color=rgb(") && take_digits(s) && take(s, ",") && take_digits(s) &&
               take(s, ",") && take_digits(s) && s == ")>";
    }
    if (take(s, "<img src=img/")) return take_emoticon_number(s) && s == ".gif />";
    return false;
}

}  // namespace

std::string restrict_line_markup(std::string_view line) {
    std::string out;
    out.reserve(line.size() + line.size() / 8);
    // Where the next ">" stands, found once and reused, so a line full of "<"
    // without any ">" still takes linear time.
    std::size_t next_close = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '<') {
            if (next_close != std::string_view::npos && next_close <= i)
                next_close = line.find('>', i);
            if (next_close != std::string_view::npos) {
                const std::string_view tag = line.substr(i, next_close - i + 1);
                if (is_allowed_tag(tag)) {
                    out.append(tag);
                    i = next_close + 1;
                    continue;
                }
            }
            out.append("&lt;");
        } else if (c == '>') {
            out.append("&gt;");
        } else if (c == '&') {
            out.append("&amp;");
        } else {
            out.push_back(c);
        }
        ++i;
    }
    return out;
}

}  // namespace mivvo
