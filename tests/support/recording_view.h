#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/chat_view.h"

namespace mivvo::testing {

// A ChatView that holds the controls' state like the window does and records
// every call in order, so a test can assert the conversation with the core.
struct RecordingView final : ChatView {
    struct MessageBox {
        std::string content;
        int flags;
        std::optional<std::string> title;
    };

    std::vector<std::string> calls;
    // When set, every call is also appended here as "view <call>", so a test
    // can order the view's calls against the client's.
    std::vector<std::string>* journal = nullptr;
    std::string status_text;
    std::string online_count =
        "\xD4\xDA\xCF\xDF\xC8\xCB\xCA\xFD\xA3\xBA"
        "0";  // 在线人数：0
    std::string input;
    bool send_button_enabled = true;
    bool input_box_enabled = true;
    bool input_focused = false;
    std::vector<std::filesystem::path> shown_transcripts;
    std::vector<std::string> emoticon_captions;
    std::vector<MessageBox> message_boxes;

    // The captions start-up puts into the emoticon list: "0" to "27".
    static std::vector<std::string> standard_captions() {
        std::vector<std::string> captions;
        for (int i = 0; i < 28; ++i) captions.push_back(std::to_string(i));
        return captions;
    }

    void set_status_text(const std::string& text) override {
        record("set_status_text");
        status_text = text;
    }
    std::string online_count_text() override {
        record("online_count_text");
        return online_count;
    }
    void set_online_count_text(const std::string& text) override {
        record("set_online_count_text");
        online_count = text;
    }
    std::string input_text() override {
        record("input_text");
        return input;
    }
    void set_input_text(const std::string& text) override {
        record("set_input_text");
        input = text;
    }
    void focus_input_box() override {
        record("focus_input_box");
        input_focused = true;
    }
    void set_send_controls_enabled(bool enabled) override {
        record(enabled ? "set_send_controls_enabled(true)" : "set_send_controls_enabled(false)");
        send_button_enabled = enabled;
        input_box_enabled = enabled;
    }
    void show_transcript(const std::filesystem::path& path) override {
        record("show_transcript");
        shown_transcripts.push_back(path);
    }
    int emoticon_count() override {
        record("emoticon_count");
        return static_cast<int>(emoticon_captions.size());
    }
    std::string emoticon_caption(int index) override {
        record("emoticon_caption");
        return emoticon_captions.at(static_cast<std::size_t>(index));
    }
    int show_message_box(const std::string& content, int flags,
                         const std::optional<std::string>& title) override {
        record("show_message_box");
        message_boxes.push_back({content, flags, title});
        return 1;
    }

    void record(std::string call) {
        if (journal) journal->push_back("view " + call);
        calls.push_back(std::move(call));
    }
};

}  // namespace mivvo::testing
