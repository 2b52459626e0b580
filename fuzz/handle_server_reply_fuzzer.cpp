// Any bytes the chat server could send, handled as one reply by a fresh
// client. Beyond not crashing, a reply must never send anything, never show a
// message box, never store the left marker as the partner, and whatever it
// puts into the transcript must hold only template markup.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/chat_core.h"
#include "core/gbk_codec.h"
#include "core/reply_handler.h"
#include "core/transcript.h"
#include "core/whole_file.h"
#include "core/wire_protocol.h"
#include "fuzz/fuzz_check.h"
#include "tests/stress/markup_scanner.h"
#include "tests/support/recording_client.h"
#include "tests/support/recording_view.h"
#include "tests/support/temporary_folder.h"

namespace {

using mivvo::testing::RecordingClient;
using mivvo::testing::RecordingView;

// One program folder per process: creating a folder per input would cost more
// than handling the reply.
struct Harness {
    mivvo::testing::TemporaryFolder folder;
    RecordingView view;
    RecordingClient client;
    mivvo::ChatCore core{mivvo::Settings{}, folder.path(), view, client};

    Harness() { mivvo::write_whole_file(mivvo::transcript_path(core), ""); }

    // Every input starts from the same state, so a finding reproduces alone.
    void start_afresh() {
        if (!view.shown_transcripts.empty()) mivvo::write_whole_file(mivvo::transcript_path(core), "");
        view = RecordingView{};
        client = RecordingClient{};
        core.link = mivvo::LinkState{};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    static const std::string stranger_talking = mivvo::gbk("陌生人正在跟我聊天");
    harness.start_afresh();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    harness.client.pending_reply = std::string(bytes);

    mivvo::handle_server_reply(harness.core);

    const auto& link = harness.core.link;
    MIVVO_FUZZ_CHECK(link.last_reply_text == bytes.substr(0, bytes.find('\0')),
                     "the reply text is the bytes before the first zero byte");
    MIVVO_FUZZ_CHECK(link.stranger_id != mivvo::left_marker(), "the left marker is never stored");
    MIVVO_FUZZ_CHECK(link.connected == 0, "a reply never touches the connected flag");
    MIVVO_FUZZ_CHECK(harness.client.calls.size() == 1 && harness.client.sent.empty(),
                     "a reply takes its bytes once and sends nothing");
    MIVVO_FUZZ_CHECK(harness.view.message_boxes.empty(), "a reply shows no message box");

    if (!harness.view.shown_transcripts.empty()) {
        MIVVO_FUZZ_CHECK(harness.view.shown_transcripts.size() == 1,
                         "one reply reloads the transcript at most once");
        MIVVO_FUZZ_CHECK(harness.view.status_text == stranger_talking,
                         "a stored line is announced in the status line");
        // The file was empty, so it now holds exactly the stored line.
        const auto stored = mivvo::read_whole_file(mivvo::transcript_path(harness.core));
        MIVVO_FUZZ_CHECK(stored.has_value(), "the transcript can be read back");
        const auto scan = mivvo::testing::scan_restricted_markup(*stored);
        if (!scan.ok) std::fprintf(stderr, "%s at %zu\n", scan.problem.c_str(), scan.offset);
        MIVVO_FUZZ_CHECK(scan.ok, "a stored line holds only template markup");
        MIVVO_FUZZ_CHECK(scan.left_open == 0, "a stored line leaves no element open");
    }
    return 0;
}
