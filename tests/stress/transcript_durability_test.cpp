// The transcript is rewritten whole for every line, so a crash or a full disk
// in the middle of a write must never leave a torn file: the file holds the
// old content or the new, nothing else. Each fault is made real in a child
// process: SIGKILL at random moments, and a file size limit for a full disk.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "core/chat_core.h"
#include "core/transcript.h"
#include "core/whole_file.h"
#include "tests/support/recording_client.h"
#include "tests/support/recording_view.h"
#include "tests/support/temporary_folder.h"

namespace mivvo {
namespace {

constexpr int k_kill_rounds = 200;
// Large enough that a prepend takes a while, so kills land inside writes.
constexpr std::size_t k_old_conversation_bytes = 1 << 20;
constexpr std::size_t k_line_bytes = 400;
// Kill moments are spread over a few prepends' time.
constexpr auto k_longest_kill_delay = std::chrono::microseconds(4000);
constexpr int k_child_ready_timeout_ms = 10'000;
// A child that is never killed stops by itself.
constexpr int k_most_prepends_per_child = 100'000;
constexpr std::mt19937::result_type k_seed = 1105;

// Line number n, always k_line_bytes long, so the file's size tells how many
// lines it should hold and its content tells whether they are the right ones.
std::string numbered_line(int n) {
    std::string line = "<p>line " + std::to_string(n) + " ";
    line.resize(k_line_bytes - 4, static_cast<char>('a' + n % 26));
    return line + "</p>";
}

// A ChatCore on a real program folder, with the recording fakes.
struct CoreInFolder {
    testing::TemporaryFolder folder;
    testing::RecordingView view;
    testing::RecordingClient client;
    ChatCore core{Settings{}, folder.path(), view, client};

    std::filesystem::path path() const { return transcript_path(core); }

    // Everything in the folder but the transcript: temporary files left by
    // writes that did not finish. Counted, then removed as start-up removes
    // them, which must leave nothing behind.
    int remove_leftovers() const {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path() != path()) ++count;
        remove_transcript_leftovers(core);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path() != path()) ADD_FAILURE() << "start-up left " << entry.path();
        return count;
    }
};

std::string old_conversation() {
    std::string text;
    while (text.size() < k_old_conversation_bytes) text += numbered_line(0);
    return text;
}

// The file after `count` prepends of lines 1..count onto the base.
std::string content_after(int count, const std::string& base) {
    std::string content;
    for (int n = count; n >= 1; --n) content += numbered_line(n);
    return content + base;
}

// Runs `child` in a forked process that dies with its parent, and gives the
// child's pid. The child never returns into the test.
template <typename Child>
pid_t fork_child(Child child) {
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        child();
        _exit(0);
    }
    return pid;
}

TEST(TranscriptDurability, APrependKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    CoreInFolder c;
    const std::string base = old_conversation();
    ASSERT_NE(write_whole_file(c.path(), base), 0);

    std::mt19937 random(k_seed);
    std::uniform_int_distribution<long> delay_us(0, k_longest_kill_delay.count());
    int lines_in_file = 0;
    int killed_mid_write = 0;
    for (int round = 0; round < k_kill_rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork_child([&] {
            close(ready[0]);
            const char started = 1;
            if (write(ready[1], &started, 1) != 1) _exit(1);
            for (int n = lines_in_file + 1; n <= lines_in_file + k_most_prepends_per_child; ++n)
                if (prepend_to_transcript(c.core, numbered_line(n)) == 0) _exit(2);
        });
        ASSERT_GT(child, 0);
        close(ready[1]);
        pollfd wait_for_start{ready[0], POLLIN, 0};
        ASSERT_EQ(poll(&wait_for_start, 1, k_child_ready_timeout_ms), 1) << "the child did not start";
        close(ready[0]);
        // The kill moment itself is what this test varies.
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;

        const auto content = read_whole_file(c.path());
        ASSERT_TRUE(content.has_value());
        ASSERT_GE(content->size(), base.size());
        const std::size_t added = content->size() - base.size();
        ASSERT_EQ(added % k_line_bytes, 0u) << "a torn file of " << content->size() << " bytes";
        const int lines = static_cast<int>(added / k_line_bytes);
        ASSERT_GE(lines, lines_in_file);
        ASSERT_TRUE(*content == content_after(lines, base)) << "the file holds the wrong lines";
        lines_in_file = lines;
        if (c.remove_leftovers() > 0) ++killed_mid_write;
    }
    // Otherwise the rounds above proved nothing about torn writes.
    EXPECT_GT(killed_mid_write, 0) << "no kill landed inside a write";
    RecordProperty("kills_inside_a_write", killed_mid_write);
    RecordProperty("lines_prepended", lines_in_file);
}

TEST(TranscriptDurability, AFullDiskLeavesTheOldFileWholeAndGivesZero) {
    const std::string old_content = old_conversation().substr(0, 64 * 1024);
    const std::string line = numbered_line(1);
    const auto new_size = static_cast<rlim_t>(line.size() + old_content.size());
    struct Case {
        const char* name;
        rlim_t file_size_limit;
        bool written;
    };
    const Case cases[] = {
        {"no byte may be written", 0, false},
        {"room for half the new file", new_size / 2, false},
        {"one byte short", new_size - 1, false},
        {"exactly enough room", new_size, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoreInFolder in;
        ASSERT_NE(write_whole_file(in.path(), old_content), 0);
        // The exit code carries what the child saw: the result, and whether
        // the view was told to reload.
        const pid_t child = fork_child([&] {
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
            const rlimit limit{c.file_size_limit, c.file_size_limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(100);
            const int written = prepend_to_transcript(in.core, line);
            _exit((written != 0 ? 1 : 0) | (in.view.shown_transcripts.empty() ? 0 : 2));
        });
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 100) << "cannot limit the file size here";
        const bool written = (WEXITSTATUS(status) & 1) != 0;
        const bool reloaded = (WEXITSTATUS(status) & 2) != 0;
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(reloaded, c.written);
        const auto content = read_whole_file(in.path());
        ASSERT_TRUE(content.has_value());
        EXPECT_TRUE(*content == (c.written ? line + old_content : old_content))
            << "the transcript holds " << content->size() << " bytes";
        EXPECT_EQ(in.remove_leftovers(), 0) << "a failed write left its temporary file behind";
    }
}

}  // namespace
}  // namespace mivvo
