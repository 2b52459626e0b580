#include "core/chat_line.h"

#include <cmath>

#include "core/chat_view.h"
#include "core/gbk_codec.h"
#include "core/text.h"

namespace mivvo {
namespace {

// The fixed pieces of the line template, in the order they stand. The
// perspective swap of received lines relies on "我" standing only in the
// sender piece and "陌生人" only in the addressee piece, both before the text.
struct TemplatePieces {
    std::string open = gbk("<p><span style=font-size:");
    std::string before_sender_face = gbk("pt;><font face=");
    std::string sender = gbk(" color=rgb(0,0,255)><u>我</u></font></span><font face=");
    std::string before_to_size = gbk("><span style=font-size:");
    std::string to = gbk("pt;>对</span></font><span style=font-size:");
    std::string before_addressee_face = gbk("pt;><font face=");
    std::string addressee = gbk(" color=rgb(255,0,0)><u>陌生人</u></font></span><font face=");
    std::string before_says_size = gbk("><span style=font-size:");
    std::string says = gbk("pt;>说：</span></font><span style=font-size:");
    std::string before_text_face = gbk("pt;><font face=");
    std::string before_colour = gbk(" color=");
    std::string before_text = gbk(">");
    std::string close = gbk("</font></span></p>");
};

const TemplatePieces& pieces() {
    static const TemplatePieces p;
    return p;
}

}  // namespace

void set_format_defaults(FormatState& format) {
    format.size_text = "12";
    format.face_text = gbk("宋体－PUA");
    format.colour_text = "rgb(0,0,0)";
}

std::string emoticon_code(std::string_view caption) {
    std::string code = "[/";
    code.append(caption).append("]");
    return code;
}

std::string emoticon_image_tag(std::string_view caption) {
    std::string tag = "<img src=img/";
    tag.append(caption).append(".gif />");
    return tag;
}

std::string convert_emoticon_codes(std::string_view text, ChatView& view) {
    const int count = view.emoticon_count();
    std::string result(text);
    for (int i = 0; i < count; ++i) {
        const std::string caption = view.emoticon_caption(i);
        result =
            replace_text(result, emoticon_code(caption), emoticon_image_tag(caption), Occurrences::every);
    }
    return result;
}

std::string build_chat_line(const FormatState& f, std::string_view text) {
    const TemplatePieces& p = pieces();
    std::string line;
    line.reserve(420 + text.size() + 5 * (f.size_text.size() + f.face_text.size()));
    // Each template piece beside the field that follows it.
    // clang-format off
    line.append(p.open).append(f.size_text)
        .append(p.before_sender_face).append(f.face_text)
        .append(p.sender).append(f.face_text)
        .append(p.before_to_size).append(f.size_text)
        .append(p.to).append(f.size_text)
        .append(p.before_addressee_face).append(f.face_text)
        .append(p.addressee).append(f.face_text)
        .append(p.before_says_size).append(f.size_text)
        .append(p.says).append(f.size_text)
        .append(p.before_text_face).append(f.face_text)
        .append(p.before_colour).append(f.colour_text)
        .append(p.before_text)
        .append(f.bold_open).append(f.italic_open).append(f.underline_open)
        .append(text)
        .append(f.underline_close).append(f.italic_close).append(f.bold_close)
        .append(p.close);
    // clang-format on
    return line;
}

std::string colour_to_rgb_text(std::int32_t colour) {
    // Real arithmetic with the divisor 256.0, truncated toward zero: for the
    // picker's values 0x00BBGGRR this is exact, and blue is not reduced, so a
    // value above 0xFFFFFF shows as a blue above 255.
    const double x = colour;
    const auto r = static_cast<long long>(std::fmod(x, 256.0));
    const auto g = static_cast<long long>(std::fmod(x / 256.0, 256.0));
    const auto b = static_cast<long long>(x / 256.0 / 256.0);
    return "rgb(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + ")";
}

}  // namespace mivvo
