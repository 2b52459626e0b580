#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace mivvo::bench {

// The yardstick for byte-handling figures: copying the same bytes with
// memcpy into a buffer that is already there.
inline void copy_bytes(benchmark::State& state, const std::string& bytes) {
    std::string out(bytes.size(), '\0');
    for (auto _ : state) {
        benchmark::DoNotOptimize(bytes.data());
        std::memcpy(out.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

}  // namespace mivvo::bench
