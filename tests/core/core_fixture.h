#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat_core.h"
#include "core/gbk_codec.h"
#include "core/reply_handler.h"
#include "core/request_cipher.h"
#include "core/whole_file.h"
#include "tests/support/recording_client.h"
#include "tests/support/recording_view.h"
#include "tests/support/temporary_folder.h"

namespace mivvo::testing {

// A line as the template builds it with size "12", face "宋体" and black
// text, naming its sender and addressee as given (UTF-8 in, GBK out).
inline std::string example_line(std::string_view sender, std::string_view addressee, std::string_view text) {
    std::string line = "<p><span style=font-size:12pt;><font face=宋体 color=rgb(0,0,255)><u>";
    line.append(sender).append(
        "</u></font></span><font face=宋体><span style=font-size:12pt;>对</span></font>"
        "<span style=font-size:12pt;><font face=宋体 color=rgb(255,0,0)><u>");
    line.append(addressee).append(
        "</u></font></span><font face=宋体><span style=font-size:12pt;>说：</span></font>"
        "<span style=font-size:12pt;><font face=宋体 color=rgb(0,0,0)>");
    line.append(text).append("</font></span></p>");
    return gbk(line);
}

// A chat core in a fresh program folder, wired to recording fakes that also
// write one shared journal, with the emoticon list start-up fills.
class CoreTest : public ::testing::Test {
protected:
    CoreTest() : CoreTest(Settings{}) {}
    explicit CoreTest(Settings settings) : core(std::move(settings), folder.path(), view, client) {
        view.journal = &journal;
        client.journal = &journal;
        view.emoticon_captions = RecordingView::standard_captions();
    }

    // The state a search reply with a partner leaves, without its calls.
    void pair_with(std::string_view id) {
        core.link.connected = 1;
        core.link.stranger_id = id;
        view.send_button_enabled = view.input_box_enabled = true;
    }

    // Delivers one data event.
    void receive(std::string bytes) {
        client.pending_reply = std::move(bytes);
        handle_server_reply(core);
    }

    // The request bytes behind every write, in order, as the server decrypts them.
    std::vector<std::string> sent_requests() const {
        std::vector<std::string> requests;
        for (const std::string& wire : client.sent) {
            const auto plain = decrypt_data(wire, core.settings.request_password, k_request_algorithm);
            if (!plain) ADD_FAILURE() << "a write of " << wire.size() << " bytes is no envelope";
            requests.push_back(plain.value_or("<not an envelope>"));
        }
        return requests;
    }

    std::filesystem::path transcript_file() const { return folder.path() / "message.htm"; }

    // The transcript's bytes; nothing when the file is not there.
    std::optional<std::string> transcript() const {
        if (!std::filesystem::is_regular_file(transcript_file())) return std::nullopt;
        return read_whole_file(transcript_file());
    }

    void write_transcript(std::string_view bytes) {
        ASSERT_NE(write_whole_file(transcript_file(), bytes), 0);
    }

    void forget_calls() {
        view.calls.clear();
        client.calls.clear();
        journal.clear();
    }

    TemporaryFolder folder;
    RecordingView view;
    RecordingClient client;
    std::vector<std::string> journal;
    ChatCore core;
};

}  // namespace mivvo::testing
