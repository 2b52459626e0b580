// Building one own line: the emoticon conversion and the template, each
// against memcpy of the bytes it gives.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/memcpy_baseline.h"
#include "bench/sample_lines.h"

namespace {

using mivvo::bench::copy_bytes;

// The message is converted once, before the loop, so each iteration times only build_chat_line and
// not the emoticon conversion.
void build_chat_line(benchmark::State& state) {
    const mivvo::FormatState format = mivvo::bench::default_format();
    mivvo::bench::QuietView view;
    const std::string text = mivvo::convert_emoticon_codes(mivvo::bench::typical_message(), view);
    for (auto _ : state) {
        std::string line = mivvo::build_chat_line(format, text);
        // Handing the line's data to DoNotOptimize keeps the compiler from dropping the unused
        // line and the work that built it.
        benchmark::DoNotOptimize(line.data());
    }
}

void convert_emoticon_codes(benchmark::State& state, const std::string& text) {
    mivvo::bench::QuietView view;
    for (auto _ : state) {
        std::string converted = mivvo::convert_emoticon_codes(text, view);
        benchmark::DoNotOptimize(converted.data());
    }
}

// These inputs are built during static initialisation, before any benchmark runs, so making them
// is never part of a timed loop.
const std::string built_line = mivvo::bench::typical_line();
const std::string typical = mivvo::bench::typical_message();
const std::string longest = mivvo::bench::longest_message();
// One view serves both conversions made here; each benchmark function makes its own view.
mivvo::bench::QuietView converting_view;
const std::string typical_converted = mivvo::convert_emoticon_codes(typical, converting_view);
const std::string longest_converted = mivvo::convert_emoticon_codes(longest, converting_view);

// Each timed step is registered next to copy_bytes over the bytes it gives, so the two times
// compare like with like.
BENCHMARK(build_chat_line);
BENCHMARK_CAPTURE(copy_bytes, built_line, built_line);
BENCHMARK_CAPTURE(convert_emoticon_codes, typical_message, typical);
BENCHMARK_CAPTURE(copy_bytes, typical_converted, typical_converted);
BENCHMARK_CAPTURE(convert_emoticon_codes, longest_message, longest);
BENCHMARK_CAPTURE(copy_bytes, longest_converted, longest_converted);

}  // namespace
