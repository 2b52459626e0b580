#pragma once

#include <string>

#include "core/chat_line.h"
#include "core/chat_view.h"
#include "core/gbk_codec.h"

namespace mivvo::bench {

// A ChatView that only answers the emoticon list, as the window does after
// start-up. The recording fake stores a record per call, which would be most
// of what a per-line figure measures.
struct QuietView final : ChatView {
    void set_status_text(const std::string&) override {}
    std::string online_count_text() override { return {}; }
    void set_online_count_text(const std::string&) override {}
    std::string input_text() override { return {}; }
    void set_input_text(const std::string&) override {}
    void focus_input_box() override {}
    void set_send_controls_enabled(bool) override {}
    void show_transcript(const std::filesystem::path&) override {}
    int emoticon_count() override { return 28; }
    std::string emoticon_caption(int index) override { return std::to_string(index); }
    int show_message_box(const std::string&, int, const std::optional<std::string>&) override { return 1; }
};

// What a user types in practice: Chinese with some ASCII, two emoticons.
inline std::string typical_message() { return gbk("今天下雨了，你那边天气怎么样？[/3] 我刚下班 ok [/12]"); }

// The longest text the input box lets through: 255 bytes, with codes.
inline std::string longest_message() {
    std::string text;
    const std::string piece = gbk("你好[/1]abc[/27]");
    while (text.size() + piece.size() <= 255) text += piece;
    text.resize(255, 'x');
    return text;
}

inline FormatState default_format() {
    FormatState format;
    set_format_defaults(format);
    return format;
}

// A received line as it arrives: built by the peer's template.
inline std::string typical_line() {
    QuietView view;
    return build_chat_line(default_format(), convert_emoticon_codes(typical_message(), view));
}

}  // namespace mivvo::bench
