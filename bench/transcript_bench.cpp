// prepend_to_transcript against a plain read and write of the same bytes, on
// transcripts of 10, 1 000 and 20 000 lines. Both start every round from the
// same file; only the operation itself is timed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/sample_lines.h"
#include "core/chat_core.h"
#include "core/transcript.h"
#include "core/whole_file.h"
#include "tests/support/recording_client.h"
#include "tests/support/temporary_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Deleter for File, so the stream is closed on every return path, including the early failures in
// plain_read_and_write.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The least any prepend must do: read the old bytes, write the line and them.
bool plain_read_and_write(const std::filesystem::path& path, const std::string& line) {
    std::string old;
    {
        // The inner block closes the input before "wb" reopens and truncates the same path, so the
        // old bytes must be wholly in memory first; the size comes from seeking to the end, and a
        // short read fails the round.
        File in(std::fopen(path.c_str(), "rb"));
        if (!in) return false;
        std::fseek(in.get(), 0, SEEK_END);
        old.resize(static_cast<std::size_t>(std::ftell(in.get())));
        std::fseek(in.get(), 0, SEEK_SET);
        if (std::fread(old.data(), 1, old.size(), in.get()) != old.size()) return false;
    }
    File out(std::fopen(path.c_str(), "wb"));
    return out && std::fwrite(line.data(), 1, line.size(), out.get()) == line.size() &&
           std::fwrite(old.data(), 1, old.size(), out.get()) == old.size();
}

// The given number of copies of typical_line, followed by welcome_block; for an argument of 1000
// that is 1000 copies and then the block.
std::string transcript_of(std::int64_t lines) {
    const std::string line = mivvo::bench::typical_line();
    std::string content;
    for (std::int64_t i = 0; i < lines; ++i) content += line;
    return content + mivvo::welcome_block();
}

// The file is rewritten inside the loop, so the clock reads around operation and SetIterationTime
// are what get reported, which only works with UseManualTime. SetBytesProcessed counts the old
// content plus the new line for each round.
template <typename Operation>
void time_each_round(benchmark::State& state, Operation operation) {
    mivvo::testing::TemporaryFolder folder;
    mivvo::bench::QuietView view;
    mivvo::testing::RecordingClient client;
    mivvo::ChatCore core{mivvo::Settings{}, folder.path(), view, client};
    const std::string content = transcript_of(state.range(0));
    const std::string line = mivvo::bench::typical_line();
    const auto path = mivvo::transcript_path(core);
    for (auto _ : state) {
        // A failed rewrite marks the run as errored, but this round still goes on to run the
        // operation.
        if (!mivvo::write_whole_file(path, content)) state.SkipWithError("cannot write the transcript");
        const auto start = Clock::now();
        const bool ok = operation(core, path, line);
        const auto end = Clock::now();
        if (!ok) state.SkipWithError("the operation failed");
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (content.size() + line.size())));
}

void prepend_to_transcript(benchmark::State& state) {
    time_each_round(state, [](mivvo::ChatCore& core, const std::filesystem::path&, const std::string& line) {
        // Only a nonzero result from prepend_to_transcript counts as success here.
        return mivvo::prepend_to_transcript(core, line) != 0;
    });
}

void plain_read_write(benchmark::State& state) {
    time_each_round(state, [](mivvo::ChatCore&, const std::filesystem::path& path, const std::string& line) {
        return plain_read_and_write(path, line);
    });
}

// Each argument becomes state.range(0), the number of lines in the starting transcript.
BENCHMARK(prepend_to_transcript)->Arg(10)->Arg(1000)->Arg(20000)->UseManualTime();
BENCHMARK(plain_read_write)->Arg(10)->Arg(1000)->Arg(20000)->UseManualTime();

}  // namespace
