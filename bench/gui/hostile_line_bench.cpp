// What one received line costs the real window, from the reply's arrival to
// the transcript on screen: the longest lines an honest client builds against
// lines a hostile peer can make within the chat server's 64 KiB request limit.
// Each round starts from the same short transcript; only the reply is timed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/gui/window_bench.h"
#include "bench/sample_lines.h"
#include "core/chat_core.h"
#include "core/markup_restriction.h"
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

// A line that fits one request to the chat server with room to spare.
constexpr std::size_t k_hostile_line_bytes = 60'000;
constexpr int k_transcript_lines = 10;
constexpr int k_long_transcript_lines = 20'000;

std::string repeated_up_to(const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() + piece.size() <= bytes) text += piece;
    return text;
}

FormatState every_style(std::string size) {
    FormatState format = default_format();
    format.size_text = std::move(size);
    format.colour_text = "rgb(255,255,255)";
    format.bold_open = "<b>", format.bold_close = "</b>";
    format.italic_open = "<i>", format.italic_close = "</i>";
    format.underline_open = "<u>", format.underline_close = "</u>";
    return format;
}

// 255 bytes of the shortest emoticon code: the most pictures and bytes a
// line can carry.
std::string longest_honest_line() {
    QuietView view;
    std::string text = repeated_up_to("[/0]", 255);
    text.resize(255, 'x');
    return build_chat_line(every_style("48"), convert_emoticon_codes(text, view));
}

// 255 bytes of typed "<b>", which the template keeps as markup: the most
// tags a line can carry.
std::string most_tags_honest_line() {
    std::string text = repeated_up_to("<b>", 255);
    return build_chat_line(every_style("48"), text);
}

std::string nested_bold() { return "<p>" + repeated_up_to("<b>", k_hostile_line_bytes) + "x"; }

std::string nested_fonts() { return "<p>" + repeated_up_to("<font face=a>", k_hostile_line_bytes) + "x"; }

std::string distinct_faces() {
    std::string line = "<p>";
    for (int i = 0; line.size() < k_hostile_line_bytes; ++i)
        line += "<font face=f" + std::to_string(i) + ">x</font>";
    return line + "</p>";
}

std::string pictures() {
    return "<p>" + repeated_up_to("<img src=img/0.gif />", k_hostile_line_bytes) + "</p>";
}

std::string paragraphs() { return repeated_up_to("<p>x</p>", k_hostile_line_bytes); }

// No tag at all: every byte a stray "<", each written out as an entity.
std::string stray_brackets() { return "<p>" + std::string(k_hostile_line_bytes, '<') + "</p>"; }

// The same with "&", whose entity is the longest.
std::string ampersands() { return "<p>" + std::string(k_hostile_line_bytes, '&') + "</p>"; }

// One word as long as the line: no place to break it.
std::string one_long_word() { return "<p>" + std::string(k_hostile_line_bytes, 'x') + "</p>"; }

// As many spans as a line keeps, nested, each at the largest size, around a
// word as long as fits.
std::string nested_spans_and_word() {
    const std::string spans = repeated_up_to("<span style=font-size:48pt;>", 256 * 28);
    return "<p>" + spans + std::string(k_hostile_line_bytes - spans.size(), 'x') + "</p>";
}

// The same, made for the length bound a received line is cut to: half of it
// spans, half the word.
std::string nested_spans_and_word_within_the_bound() {
    const std::string spans = repeated_up_to("<span style=font-size:48pt;>", k_max_line_bytes / 2);
    return "<p>" + spans + std::string(k_max_line_bytes - 3 - spans.size(), 'x');
}

// The same around Chinese text, which breaks between any two characters.
std::string nested_spans_and_text() {
    const std::string spans = repeated_up_to("<span style=font-size:48pt;>", 256 * 28);
    return "<p>" + spans + repeated_up_to(gbk("我"), k_hostile_line_bytes - spans.size()) + "</p>";
}

std::string huge_font_size() {
    return "<p><span style=font-size:" + std::string(9, '9') + "pt;>" + gbk("我") + "</span></p>";
}

// Tall enough for Qt's layout never to finish, were the size kept.
std::string huge_font_size_and_text() {
    return "<p><span style=font-size:2000pt;>" + repeated_up_to(gbk("我"), 4800) + "</span></p>";
}

// Lines that are no paragraph, or leave one empty at their end: before the
// view could put such a line in front of what it showed, it read the whole
// transcript again for it.
std::string text_alone() { return "x"; }
std::string empty_paragraph() { return "<p></p>"; }

struct LineCase {
    const char* name;
    std::function<std::string()> line;
};

// Lines that cost in proportion to the transcript, were they read with it.
const std::vector<LineCase>& long_transcript_cases() {
    static const std::vector<LineCase> cases = {
        {"longest_honest_line", longest_honest_line},
        {"text_alone", text_alone},
        {"empty_paragraph", empty_paragraph},
    };
    return cases;
}

const std::vector<LineCase>& line_cases() {
    static const std::vector<LineCase> cases = {
        {"longest_honest_line", longest_honest_line},
        {"most_tags_honest_line", most_tags_honest_line},
        {"nested_bold", nested_bold},
        {"nested_fonts", nested_fonts},
        {"distinct_faces", distinct_faces},
        {"pictures", pictures},
        {"paragraphs", paragraphs},
        {"huge_font_size", huge_font_size},
        {"huge_font_size_and_text", huge_font_size_and_text},
        {"stray_brackets", stray_brackets},
        {"ampersands", ampersands},
        {"one_long_word", one_long_word},
        {"nested_spans_and_word", nested_spans_and_word},
        {"nested_spans_and_word_within_the_bound", nested_spans_and_word_within_the_bound},
        {"nested_spans_and_text", nested_spans_and_text},
    };
    return cases;
}

void received_line_to_screen(benchmark::State& state, const LineCase& c, int transcript_lines) {
    testing::TemporaryFolder folder;
    std::filesystem::copy(MIVVO_EMOTICON_FOLDER, folder.path() / "img");
    testing::RecordingClient client;
    MainWindow window({.program_folder = folder.path(), .settings = Settings{}, .client = &client});
    window.load_window();
    ChatCore& core = window.core();
    TranscriptView& view = *window.controls().transcript_view;

    std::string base;
    for (int i = 0; i < transcript_lines; ++i) base += typical_line();
    base += welcome_block();
    const std::string line = c.line();
    const std::string reply = private_message_tag() + field_separator() + "42" + field_separator() + line;
    for (auto _ : state) {
        if (!write_whole_file(transcript_path(core), base)) throw std::runtime_error("cannot write");
        core.view.show_transcript(transcript_path(core));
        finish_on_screen(view);
        client.pending_reply = reply;
        client.calls.clear();
        const auto start = Clock::now();
        handle_server_reply(core);
        finish_on_screen(view);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["line_bytes"] = static_cast<double>(line.size());
}

void register_cases(const std::string& family, const std::vector<LineCase>& cases, int transcript_lines) {
    for (const LineCase& c : cases)
        benchmark::RegisterBenchmark((family + "/" + c.name).c_str(),
                                     [&c, transcript_lines](benchmark::State& state) {
                                         received_line_to_screen(state, c, transcript_lines);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = [] {
    register_cases("received_line_to_screen", line_cases(), k_transcript_lines);
    register_cases("received_line_on_a_long_transcript", long_transcript_cases(), k_long_transcript_lines);
    return true;
}();

}  // namespace
}  // namespace mivvo::bench
