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
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "core/chat_core.h"
#include "core/transcript.h"
#include "core/whole_file.h"
#include "tests/stress/folder_watch.h"
#include "tests/support/recording_client.h"
#include "tests/support/recording_view.h"
#include "tests/support/temporary_folder.h"

namespace mivvo {
namespace {

using testing::FolderWatch;

constexpr int k_kill_rounds = 200;
// Large enough that a prepend takes a while, so kills land inside writes.
constexpr std::size_t k_old_conversation_bytes = 1 << 20;
constexpr std::size_t k_line_bytes = 400;
// Before its kill, a child may finish up to this many prepends, so that kills
// land in the first prepend of a fresh process and in later ones alike.
constexpr int k_most_prepends_before_the_kill = 2;
// Only a hung child makes the parent wait this long for its next step.
constexpr std::chrono::milliseconds k_child_step_timeout{60'000};
// A child that is never killed stops by itself.
constexpr int k_most_prepends_per_child = 10'000;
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

// Forks a child that prepends lines first_line, first_line + 1, ... until it
// is killed, and waits until it is about to begin. -1 when it did not begin.
pid_t start_prepending(ChatCore& core, int first_line) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork_child([&] {
        close(ready[0]);
        const char started = 1;
        if (write(ready[1], &started, 1) != 1) _exit(1);
        for (int n = first_line; n < first_line + k_most_prepends_per_child; ++n)
            if (prepend_to_transcript(core, numbered_line(n)) == 0) _exit(2);
    });
    close(ready[1]);
    pollfd wait_for_start{ready[0], POLLIN, 0};
    const bool started =
        child > 0 && poll(&wait_for_start, 1, static_cast<int>(k_child_step_timeout.count())) == 1;
    close(ready[0]);
    if (child > 0 && !started) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return started ? child : -1;
}

// The steps of a prepend, each named for what the child does until the
// folder shows the event that ends it: reading the old transcript until it
// creates the new file, writing that until it closes it, renaming it until
// it has replaced the transcript.
enum Step { reading, writing, renaming, steps_per_prepend };
constexpr FolderWatch::Kind k_step_ends[steps_per_prepend] = {
    FolderWatch::Kind::created, FolderWatch::Kind::written, FolderWatch::Kind::renamed_in};

// How long each step takes on this machine, as the parent sees a child take
// it. The first reading of a fresh process also pays for its start.
struct StepTimes {
    using Duration = FolderWatch::Clock::duration;
    std::optional<Duration> first_reading;
    std::optional<Duration> later[steps_per_prepend];

    bool known() const { return first_reading && later[reading] && later[writing] && later[renaming]; }
    // Step number n of a child's life ended after the time given.
    void took(int n, Duration time) { (n == 0 ? first_reading : later[n % steps_per_prepend]) = time; }
    Duration of(int n) const { return n == 0 ? *first_reading : *later[n % steps_per_prepend]; }
};

struct Followed {
    int steps = 0;
    int renamed = 0;
    // How long the child took to an event that is no step of a prepend
    // through a new file, as a broken write would show.
    std::optional<StepTimes::Duration> off_the_steps;
};

// Follows a child that began at `start` through its first `count` steps,
// timing each, or up to an event off those steps. Nothing when the child
// took no step in time.
std::optional<Followed> follow_steps(FolderWatch& watch, int count, FolderWatch::Clock::time_point start,
                                     StepTimes& times) {
    Followed followed;
    for (auto last_step_end = start; followed.steps < count; ++followed.steps) {
        const auto event = watch.next(k_child_step_timeout);
        if (!event) return std::nullopt;
        const auto took = event->seen - last_step_end;
        if (event->kind != k_step_ends[followed.steps % steps_per_prepend]) {
            followed.off_the_steps = took;
            break;
        }
        times.took(followed.steps, took);
        last_step_end = event->seen;
        if (event->kind == FolderWatch::Kind::renamed_in) ++followed.renamed;
    }
    return followed;
}

TEST(TranscriptDurability, APrependKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    CoreInFolder c;
    const std::string base = old_conversation();
    ASSERT_NE(write_whole_file(c.path(), base), 0);
    FolderWatch watch(c.folder.path());
    ASSERT_TRUE(watch.watching());

    std::mt19937 random(k_seed);
    std::uniform_int_distribution<int> prepends_to_finish(0, k_most_prepends_before_the_kill);
    // Half the kills in the write itself, the others in the steps around it.
    std::discrete_distribution<int> step_to_kill_in({1, 2, 1});
    std::uniform_real_distribution<double> share_of_the_step(0.0, 1.0);
    StepTimes times;
    int lines_in_file = 0;
    int killed_mid_write = 0;
    for (int round = 0; round < k_kill_rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = start_prepending(c.core, lines_in_file + 1);
        ASSERT_GT(child, 0) << "the child did not start";
        const auto started = FolderWatch::Clock::now();

        // The kill moment is what this test varies: a random moment of a
        // random step, judged by how long that step takes here, so that kills
        // land inside writes however fast or loaded the machine is. Until
        // every step has been timed once, the child first finishes prepends
        // to time them by.
        int finished = prepends_to_finish(random);
        if (!times.known()) finished = k_most_prepends_before_the_kill;
        const int steps = finished * steps_per_prepend + step_to_kill_in(random);
        const auto followed = follow_steps(watch, steps, started, times);
        ASSERT_TRUE(followed) << "the child took no step in time";
        // A write off those steps dies as much later as it took to get there.
        const auto step = followed->off_the_steps.value_or(times.of(steps));
        std::this_thread::sleep_for(step * share_of_the_step(random));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;
        int renamed = followed->renamed;
        while (const auto event = watch.next_if_any())
            if (event->kind == FolderWatch::Kind::renamed_in) ++renamed;

        const auto content = read_whole_file(c.path());
        ASSERT_TRUE(content.has_value());
        ASSERT_GE(content->size(), base.size());
        const std::size_t added = content->size() - base.size();
        ASSERT_EQ(added % k_line_bytes, 0u) << "a torn file of " << content->size() << " bytes";
        const int lines = static_cast<int>(added / k_line_bytes);
        ASSERT_GE(lines, lines_in_file + renamed) << "a prepend that replaced the file is missing from it";
        ASSERT_TRUE(*content == content_after(lines, base)) << "the file holds the wrong lines";
        lines_in_file = lines;
        if (c.remove_leftovers() > 0) ++killed_mid_write;
    }
    // Otherwise the rounds above proved nothing about torn writes.
    EXPECT_GT(killed_mid_write, 0) << "no kill landed inside a write";
    RecordProperty("kills_inside_a_write", killed_mid_write);
    RecordProperty("lines_prepended", lines_in_file);
    std::cout << "kills inside a write: " << killed_mid_write << " of " << k_kill_rounds
              << ", lines prepended: " << lines_in_file << "\n";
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
