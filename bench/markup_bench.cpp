// restrict_line_markup against memcpy of the same bytes, on four kinds of
// received line: the template line every peer sends, a long plain text, a long
// text with a markup character every few words, and a line made only of
// markup, most of it refused.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/memcpy_baseline.h"
#include "bench/sample_lines.h"
#include "core/markup_restriction.h"

namespace {

using mivvo::bench::copy_bytes;

// Up to 4 KiB, no further: the restriction reads no more of a line than its
// length bound, which these lines stay within.
std::string repeated_to_4_kib(const std::string& piece) {
    static_assert(mivvo::k_max_line_bytes >= 4096);
    std::string line;
    while (line.size() + piece.size() <= 4096) line += piece;
    return line;
}

void restrict_markup(benchmark::State& state, const std::string& line) {
    for (auto _ : state) {
        std::string out = mivvo::restrict_line_markup(line);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}

const std::string template_line = mivvo::bench::typical_line();
const std::string plain_text = repeated_to_4_kib(mivvo::gbk("我们说好了明天见，不见不散。see you at five "));
const std::string stray_markup = repeated_to_4_kib(mivvo::gbk("我们说好了明天见 see you at 5 > 4 & 3 < 6 "));
const std::string markup_heavy = repeated_to_4_kib("<<&>><b><i>&amp;</x><span style=font-size:1pt;>");

BENCHMARK_CAPTURE(restrict_markup, template_line, template_line);
BENCHMARK_CAPTURE(copy_bytes, template_line, template_line);
BENCHMARK_CAPTURE(restrict_markup, plain_text, plain_text);
BENCHMARK_CAPTURE(copy_bytes, plain_text, plain_text);
BENCHMARK_CAPTURE(restrict_markup, stray_markup, stray_markup);
BENCHMARK_CAPTURE(copy_bytes, stray_markup, stray_markup);
BENCHMARK_CAPTURE(restrict_markup, markup_heavy, markup_heavy);
BENCHMARK_CAPTURE(copy_bytes, markup_heavy, markup_heavy);

}  // namespace
