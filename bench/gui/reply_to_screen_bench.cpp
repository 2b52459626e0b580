// From a private-message reply to the transcript laid out on screen, in the
// real window, against a bare QTextBrowser that reloads a file of the same
// length, on transcripts of 10 to 20 000 lines. Only the reply and the reload
// are timed; putting the transcript back to its size between rounds is not.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTextBrowser>
#include <chrono>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>

#include "bench/gui/window_bench.h"
#include "bench/sample_lines.h"
#include "core/chat_core.h"
#include "core/gbk_codec.h"
#include "core/reply_handler.h"
#include "core/transcript.h"
#include "core/whole_file.h"
#include "core/wire_protocol.h"
#include "shell/main_window.h"
#include "shell/toolkit/transcript_view.h"
#include "tests/support/recording_client.h"
#include "tests/support/temporary_folder.h"

namespace mivvo::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The transcript view's size in the window.
constexpr QSize k_view_size{676, 320};

std::string transcript_of(std::int64_t lines) {
    const std::string line = typical_line();
    std::string content;
    content.reserve(static_cast<std::size_t>(lines) * line.size() + welcome_block().size());
    for (std::int64_t i = 0; i < lines; ++i) content += line;
    return content + welcome_block();
}

// What a peer's client sends when its user says the typical line.
std::string private_message_reply() {
    return private_message_tag() + field_separator() + "42" + field_separator() + typical_line();
}

// The emoticon pictures beside the transcript, as in an installation.
void copy_emoticon_pictures(const std::filesystem::path& program_folder) {
    std::filesystem::copy(MIVVO_EMOTICON_FOLDER, program_folder / "img");
}

// Each round adds a line; the transcript is put back to its size once it has
// grown by a hundredth, so every round sees nearly the same length.
std::int64_t growth_allowed(std::int64_t lines) { return lines / 100; }

// The real window with the chat core behind it, fed by a fake connection.
class RealWindow {
public:
    RealWindow(const std::filesystem::path& program_folder, std::int64_t lines)
        : window_({.program_folder = program_folder, .settings = Settings{}, .client = &client_}),
          content_(transcript_of(lines)),
          growth_allowed_(growth_allowed(lines)) {
        window_.load_window();
    }

    TranscriptView& view() { return *window_.controls().transcript_view; }

    // Seconds from the reply's arrival to the transcript on screen.
    double reply_to_screen(const std::string& reply) {
        if (grown_ > growth_allowed_) put_back();
        client_.pending_reply = reply;
        client_.calls.clear();
        const auto start = Clock::now();
        handle_server_reply(window_.core());
        finish_on_screen(view());
        const auto end = Clock::now();
        ++grown_;
        return std::chrono::duration<double>(end - start).count();
    }

private:
    void put_back() {
        ChatCore& core = window_.core();
        if (!write_whole_file(transcript_path(core), content_)) throw std::runtime_error("cannot write");
        core.view.show_transcript(transcript_path(core));
        finish_on_screen(view());
        grown_ = 0;
    }

    testing::RecordingClient client_;
    MainWindow window_;
    const std::string content_;
    const std::int64_t growth_allowed_;
    std::int64_t grown_ = std::numeric_limits<std::int64_t>::max();
};

// The least a view can do: read the file, take it as GBK and hand it to Qt.
class BareBrowser {
public:
    BareBrowser(const std::filesystem::path& program_folder, std::int64_t lines)
        : path_(QString::fromStdString((program_folder / "bare.htm").string())) {
        if (!write_whole_file(program_folder / "bare.htm", transcript_of(lines + 1)))
            throw std::runtime_error("cannot write");
        browser_.resize(k_view_size);
        browser_.setSearchPaths({QString::fromStdString(program_folder.string())});
        browser_.show();
    }

    double reload() {
        const auto start = Clock::now();
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read");
        const QByteArray bytes = file.readAll();
        browser_.setHtml(QString::fromStdString(gbk_to_utf8({bytes.constData(), std::size_t(bytes.size())})));
        finish_on_screen(browser_);
        const auto end = Clock::now();
        return std::chrono::duration<double>(end - start).count();
    }

private:
    const QString path_;
    QTextBrowser browser_;
};

// Both in turns, so that both see the machine alike; each round's time is
// the sum, and the counters hold each one's mean.
void reply_to_screen_and_bare_reload(benchmark::State& state) {
    testing::TemporaryFolder folder;
    copy_emoticon_pictures(folder.path());
    RealWindow real(folder.path(), state.range(0));
    if (real.view().size() != k_view_size) state.SkipWithError("the bare browser must match the view's size");
    BareBrowser bare(folder.path(), state.range(0));
    const std::string reply = private_message_reply();
    double real_seconds = 0, bare_seconds = 0;
    for (auto _ : state) {
        const double r = real.reply_to_screen(reply);
        const double b = bare.reload();
        real_seconds += r;
        bare_seconds += b;
        state.SetIterationTime(r + b);
    }
    state.counters["reply_to_screen_time"] =
        benchmark::Counter(real_seconds, benchmark::Counter::kAvgIterations);
    state.counters["bare_reload_time"] = benchmark::Counter(bare_seconds, benchmark::Counter::kAvgIterations);
}

BENCHMARK(reply_to_screen_and_bare_reload)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mivvo::bench
