#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mivvo {

class ChatView;

// How the user's own lines look. Empty style texts mean the style is off.
struct FormatState {
    std::string size_text;
    std::string face_text;
    std::string colour_text;
    std::string bold_open, bold_close;
    std::string italic_open, italic_close;
    std::string underline_open, underline_close;
};

void set_format_defaults(FormatState& format);

// Every "[/k]" whose k is a caption of the emoticon list becomes that
// emoticon's image tag.
std::string convert_emoticon_codes(std::string_view text, ChatView& view);

// The whole paragraph for a converted text; the text goes in unescaped.
std::string build_chat_line(const FormatState& format, std::string_view converted_text);

// A Windows colour value 0x00BBGGRR as "rgb(R,G,B)".
std::string colour_to_rgb_text(std::int32_t colour);

std::string emoticon_code(std::string_view caption);       // "[/k]"
std::string emoticon_image_tag(std::string_view caption);  // "<img src=img/k.gif />"

}  // namespace mivvo
