// Whole-process start-up of the real executable against two yardsticks: a bare window of
// the main window's size, and the same window with one label in the design face. Each
// program is started afresh and timed until its window has been painted once (a byte on
// a pipe); its peak memory is the child's max RSS from wait4. The three run interleaved
// in a rotating order (A B C, B C A, C A B, ...), so that drift on a loaded machine hits
// all alike; medians are reported, and the ratios are the medians of the per-round
// ratios. Under Xvfb: xvfb-run -a env QT_QPA_PLATFORM=xcb bench_ui_startup
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "benchmain.h"

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Launch
{
    double shownSeconds = 0;
    double maxRssMb = 0;
};

struct Program
{
    const char *path;
    const char *argument; // nullptr: none
};

constexpr int ReadyTimeoutMs = 30000;

// Starts `program`, waits for its ready byte and its exit; nullopt when it did not get
// as far as showing its window or did not exit cleanly.
std::optional<Launch> launch(const Program &program)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    const std::string fdValue = std::to_string(fds[1]);

    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The write end must survive exec; the read end closes with it.
        ::fcntl(fds[1], F_SETFD, 0);
        ::setenv("VANTELLE_BENCH_READY_FD", fdValue.c_str(), 1);
        ::setenv("VANTELLE_BENCH_QUIT_AFTER_FIRST_PAINT", "1", 1);
        char *const argv[]
            = { const_cast<char *>(program.path), const_cast<char *>(program.argument), nullptr };
        ::execve(program.path, argv, environ);
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return std::nullopt;
    }

    Launch result;
    pollfd ready { fds[0], POLLIN, 0 };
    char byte = 0;
    const bool shown = ::poll(&ready, 1, ReadyTimeoutMs) == 1 && ::read(fds[0], &byte, 1) == 1;
    result.shownSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    ::close(fds[0]);
    if (!shown)
        ::kill(pid, SIGKILL);
    int status = 0;
    rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    result.maxRssMb = double(usage.ru_maxrss) / 1024.0;
    if (!shown || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return result;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StartupAgainstAnchors(benchmark::State &state)
{
    enum { Vantelle, Bare, Labelled, Count };
    const std::array<Program, Count> programs { {
        { VANTELLE_BENCH_PROGRAM, nullptr },
        { VANTELLE_BENCH_MINIMAL_WINDOW, nullptr },
        { VANTELLE_BENCH_MINIMAL_WINDOW, "--label" },
    } };
    // Caches (page cache, fontconfig) warm for all before anything is timed.
    for (const Program &program : programs) {
        if (!launch(program)) {
            state.SkipWithError("a program did not show its window");
            return;
        }
    }

    std::array<std::vector<double>, Count> shown, rss;
    std::vector<double> timeVsBare, timeVsLabelled, rssVsBare, rssVsLabelled;
    int round = 0;
    for (auto _ : state) {
        std::array<Launch, Count> got;
        for (int k = 0; k < Count; ++k) {
            const int which = (round + k) % Count;
            const std::optional<Launch> l = launch(programs[which]);
            if (!l) {
                state.SkipWithError("a program did not show its window");
                return;
            }
            got[which] = *l;
        }
        ++round;
        state.SetIterationTime(got[Vantelle].shownSeconds);
        for (int which = 0; which < Count; ++which) {
            shown[which].push_back(1000 * got[which].shownSeconds);
            rss[which].push_back(got[which].maxRssMb);
        }
        timeVsBare.push_back(got[Vantelle].shownSeconds / got[Bare].shownSeconds);
        timeVsLabelled.push_back(got[Vantelle].shownSeconds / got[Labelled].shownSeconds);
        rssVsBare.push_back(got[Vantelle].maxRssMb / got[Bare].maxRssMb);
        rssVsLabelled.push_back(got[Vantelle].maxRssMb / got[Labelled].maxRssMb);
    }
    state.counters["vantelle_ms"] = median(shown[Vantelle]);
    state.counters["bare_ms"] = median(shown[Bare]);
    state.counters["label_ms"] = median(shown[Labelled]);
    state.counters["t_vs_bare"] = median(timeVsBare);
    state.counters["t_vs_label"] = median(timeVsLabelled);
    state.counters["t_limit"] = 1.1;
    state.counters["vantelle_MB"] = median(rss[Vantelle]);
    state.counters["bare_MB"] = median(rss[Bare]);
    state.counters["label_MB"] = median(rss[Labelled]);
    state.counters["m_vs_bare"] = median(rssVsBare);
    state.counters["m_vs_label"] = median(rssVsLabelled);
    state.counters["m_limit"] = 1.15;
}
BENCHMARK(BM_StartupAgainstAnchors)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Headless unless the caller chose a platform (say xcb under Xvfb).
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::optional<QTemporaryDir> runtime;
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        runtime.emplace();
        QFile::setPermissions(
            runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()).constData(), 1);
    }
    return vantelle::bench::runBenchmarks(argc, argv);
}
