// Start-up of the real program (startup_probe) against two bare Qt windows of
// its size (bare_window_probe, a Qt Widgets program and nothing more), each a
// whole process on an X server of the benchmark's own:
// the time from the spawn to the window's first map (watched from outside,
// on the server) and to its first frame, the process's peak resident memory
// then, and for the real program the peak again after its first search
// with the built-in password, answered by a local chat server. The three
// take turns, each round starting with the next one, after a warm-up round;
// every probe starts with the same empty home folder.

#include <benchmark/benchmark.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/gui/child_process.h"
#include "bench/gui/virtual_display.h"
#include "tests/support/temporary_folder.h"

namespace mivvo::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Bounds a probe that hangs, not a slow one.
constexpr std::chrono::seconds k_probe_limit{60};
constexpr int k_rounds = 10;

struct ProbeRun {
    double map_seconds = 0;
    double paint_seconds = 0;
    double peak_bytes = 0;
    double search_peak_bytes = 0;  // the real program only
};

struct Probe {
    std::string name;
    std::vector<std::string> arguments;  // the program first
    bool searches = false;
};

// What every run shares: the X server, the chat server and the folders.
struct Rig {
    VirtualDisplay display;
    testing::TemporaryFolder home;
    testing::TemporaryFolder program_folder;
    std::unique_ptr<ChildProcess> chat_server;
    std::vector<std::string> environment;
    std::string error;

    Rig() {
        if (display.name().empty()) {
            error = "Xvfb did not start (scripts/setup installs it)";
            return;
        }
        chat_server = std::make_unique<ChildProcess>(
            std::vector<std::string>{MIVVO_CHAT_SERVER, "--port", "0"}, environment_with({}));
        const auto line = chat_server->read_line(Clock::now() + k_probe_limit);
        const std::string expected = "listening on 127.0.0.1:";
        if (!line || !line->starts_with(expected)) {
            error = "the chat server did not start";
            return;
        }
        std::ofstream(program_folder.path() / "mivvo.ini")
            << "[Settings]\nserver_host=127.0.0.1\nserver_port=" << line->substr(expected.size()) << "\n";
        environment = environment_with(
            {"DISPLAY=" + display.name(), "QT_QPA_PLATFORM=xcb", "HOME=" + home.path().string()});
    }
};

Rig* g_rig = nullptr;

// "painted 41234" gives 41234 KiB in bytes.
std::optional<double> kib_after(const std::string& line, const std::string& word) {
    if (!line.starts_with(word + " ")) return std::nullopt;
    return std::stod(line.substr(word.size() + 1)) * 1024.0;
}

std::optional<ProbeRun> run_probe(Rig& rig, const Probe& probe) {
    rig.display.take_events();  // what the last probe's end left
    const auto start = Clock::now();
    ChildProcess child(probe.arguments, rig.environment);
    if (!child.started()) return std::nullopt;
    const auto deadline = start + k_probe_limit;
    const auto seconds = [&start] { return std::chrono::duration<double>(Clock::now() - start).count(); };

    ProbeRun run;
    bool mapped = false, painted = false, searched = !probe.searches;
    std::string output;
    while (!(mapped && painted && searched)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watched[] = {{rig.display.event_fd(), POLLIN, 0}, {child.output_fd(), POLLIN, 0}};
        if (left.count() <= 0 || ::poll(watched, 2, static_cast<int>(left.count())) <= 0) return std::nullopt;
        if (watched[0].revents && rig.display.take_events() && !mapped) {
            mapped = true;
            run.map_seconds = seconds();
        }
        if (!watched[1].revents) continue;
        const double now = seconds();
        if (!child.read_output(output)) return std::nullopt;
        for (std::size_t end; (end = output.find('\n')) != std::string::npos; output.erase(0, end + 1)) {
            const std::string line = output.substr(0, end);
            if (const auto peak = kib_after(line, "painted")) {
                painted = true;
                run.paint_seconds = now;
                run.peak_bytes = *peak;
            } else if (const auto search_peak = kib_after(line, "searched")) {
                searched = true;
                run.search_peak_bytes = *search_peak;
            } else {
                return std::nullopt;
            }
        }
    }
    if (!child.wait()) return std::nullopt;
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void startup(benchmark::State& state) {
    Rig& rig = *g_rig;
    const std::vector<Probe> probes = {
        {"window", {MIVVO_STARTUP_PROBE, rig.program_folder.path().string()}, true},
        {"bare", {MIVVO_BARE_WINDOW_PROBE, "bare"}},
        {"line", {MIVVO_BARE_WINDOW_PROBE, "line"}},
    };
    const auto fail = [&state] {
        state.SkipWithError("a probe did not come up; run " MIVVO_STARTUP_PROBE " or " MIVVO_BARE_WINDOW_PROBE
                            " by hand to see why");
    };
    for (const Probe& probe : probes)
        if (!run_probe(rig, probe)) return fail();  // warm-up: caches, the chat server

    std::map<std::string, std::vector<ProbeRun>> runs;
    std::size_t first = 0;
    for (auto _ : state) {
        double round = 0;
        for (std::size_t i = 0; i < probes.size(); ++i) {
            const Probe& probe = probes[(first + i) % probes.size()];
            const auto run = run_probe(rig, probe);
            if (!run) return fail();
            runs[probe.name].push_back(*run);
            round += run->paint_seconds;
        }
        first = (first + 1) % probes.size();
        state.SetIterationTime(round);
    }

    using benchmark::Counter;
    const auto median_of = [&runs](const std::string& name, double ProbeRun::*field) {
        std::vector<double> values;
        for (const ProbeRun& run : runs[name]) values.push_back(run.*field);
        return median(values);
    };
    for (const Probe& probe : probes) {
        state.counters[probe.name + "_map_time"] = median_of(probe.name, &ProbeRun::map_seconds);
        state.counters[probe.name + "_paint_time"] = median_of(probe.name, &ProbeRun::paint_seconds);
        state.counters[probe.name + "_peak_rss"] =
            Counter(median_of(probe.name, &ProbeRun::peak_bytes), Counter::kDefaults, Counter::kIs1024);
        if (probe.searches)
            state.counters[probe.name + "_search_peak_rss"] = Counter(
                median_of(probe.name, &ProbeRun::search_peak_bytes), Counter::kDefaults, Counter::kIs1024);
    }
}

BENCHMARK(startup)->UseManualTime()->Iterations(k_rounds)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mivvo::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    mivvo::bench::Rig rig;
    if (!rig.error.empty()) {
        std::cerr << "startup_bench: " << rig.error << std::endl;
        return 1;
    }
    mivvo::bench::g_rig = &rig;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
