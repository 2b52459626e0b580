// Start-up of the real window against a bare QWidget of the same size, each
// a whole process (startup_probe) from its spawn to its first frame on
// screen, with the process's peak resident memory; and, for reference, the
// bare window with one line of Chinese text.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct ProbeRun {
    double seconds;  // from the spawn to the "painted" line
    double peak_rss_bytes;
};

std::optional<ProbeRun> run_probe(std::vector<std::string> arguments) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    // Qt's notes on the environment would fill the table's terminal; a probe
    // that fails is run by hand to see why.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    arguments.insert(arguments.begin(), MIVVO_STARTUP_PROBE);
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    std::string said;
    char buffer[64];
    while (spawned == 0 && said.find('\n') == std::string::npos) {
        const ssize_t got = ::read(pipe_ends[0], buffer, sizeof buffer);
        if (got <= 0) break;
        said.append(buffer, static_cast<std::size_t>(got));
    }
    const auto painted = Clock::now();
    ::close(pipe_ends[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) return std::nullopt;
    if (said != "painted\n" || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return ProbeRun{std::chrono::duration<double>(painted - start).count(),
                    static_cast<double>(usage.ru_maxrss) * 1024.0};
}

// The three probes in turns, each round starting with the next one, so that
// all see the machine alike; each round's time is the sum, and the counters
// hold each probe's mean time (seconds) and peak memory (bytes).
void startup(benchmark::State& state) {
    const mivvo::testing::TemporaryFolder folder;
    struct Probe {
        std::string name;
        std::vector<std::string> arguments;
        ProbeRun total{0, 0};
    };
    std::vector<Probe> probes = {
        {"window", {"window", folder.path().string()}}, {"bare", {"bare"}}, {"labelled", {"labelled"}}};
    std::size_t first = 0;
    for (auto _ : state) {
        double round = 0;
        for (std::size_t i = 0; i < probes.size(); ++i) {
            Probe& probe = probes[(first + i) % probes.size()];
            const auto run = run_probe(probe.arguments);
            if (!run) {
                state.SkipWithError("a probe did not paint its window; run " MIVVO_STARTUP_PROBE
                                    " by hand to see why");
                return;
            }
            probe.total.seconds += run->seconds;
            probe.total.peak_rss_bytes += run->peak_rss_bytes;
            round += run->seconds;
        }
        first = (first + 1) % probes.size();
        state.SetIterationTime(round);
    }
    using benchmark::Counter;
    for (const Probe& probe : probes) {
        state.counters[probe.name + "_time"] = Counter(probe.total.seconds, Counter::kAvgIterations);
        state.counters[probe.name + "_peak_rss"] =
            Counter(probe.total.peak_rss_bytes, Counter::kAvgIterations, Counter::kIs1024);
    }
}

BENCHMARK(startup)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
