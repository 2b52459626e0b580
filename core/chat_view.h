#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace mivvo {

// Everything the chat core reads from or shows in the window. Each call acts
// on one control at once and raises no event back into the core. Texts are
// GBK byte strings; the transcript path is a file-system path.
class ChatView {
public:
    virtual ~ChatView() = default;

    virtual void set_status_text(const std::string& text) = 0;
    virtual std::string online_count_text() = 0;
    virtual void set_online_count_text(const std::string& text) = 0;
    virtual std::string input_text() = 0;
    virtual void set_input_text(const std::string& text) = 0;
    virtual void focus_input_box() = 0;
    // The send button first, then the input box, with the same value.
    virtual void set_send_controls_enabled(bool enabled) = 0;
    // Reloads even when the view already shows this path.
    virtual void show_transcript(const std::filesystem::path& path) = 0;
    virtual int emoticon_count() = 0;
    virtual std::string emoticon_caption(int index) = 0;
    // Modal; returns once the user has closed it.
    virtual int show_message_box(const std::string& content, int flags,
                                 const std::optional<std::string>& title) = 0;
};

}  // namespace mivvo
