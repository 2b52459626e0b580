#pragma once

#include "core/chat_view.h"
#include "shell/window_controls.h"

namespace mivvo {

// The chat core's view of the window: each call reads or writes one
// property of one control, turning GBK into Qt text and back here and
// nowhere else.
class WindowChatView final : public ChatView {
public:
    explicit WindowChatView(const WindowControls& controls) : controls_(controls) {}

    void set_status_text(const std::string& text) override;
    std::string online_count_text() override;
    void set_online_count_text(const std::string& text) override;
    std::string input_text() override;
    void set_input_text(const std::string& text) override;
    void focus_input_box() override;
    void set_send_controls_enabled(bool enabled) override;
    void show_transcript(const std::filesystem::path& path) override;
    int emoticon_count() override;
    std::string emoticon_caption(int index) override;
    int show_message_box(const std::string& content, int flags,
                         const std::optional<std::string>& title) override;

private:
    const WindowControls& controls_;
};

}  // namespace mivvo
