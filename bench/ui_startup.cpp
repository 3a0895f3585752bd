// Whole-process start-up: each program is started afresh and timed until its window has
// been painted once (a byte on a pipe), then until it has exited. The main window's twin
// and the minimal one-window program run alternately, so drift hits both alike.
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Launch
{
    double shownSeconds = 0;
    double exitedSeconds = 0;
};

constexpr int ReadyTimeoutMs = 30000;

// Starts `program`, waits for its ready byte and its exit; nullopt when it did not get
// as far as showing its window.
std::optional<Launch> launch(const char *program)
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
        char *const argv[] = { const_cast<char *>(program), nullptr };
        ::execve(program, argv, environ);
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
    ::waitpid(pid, &status, 0);
    result.exitedSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!shown || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return result;
}

void BM_StartupSideBySide(benchmark::State &state)
{
    const char *const twin = VANTELLE_BENCH_MAIN_TWIN;
    const char *const minimal = VANTELLE_BENCH_MINIMAL_WINDOW;
    // Caches (page cache, fontconfig) warm for both before anything is timed.
    if (!launch(minimal) || !launch(twin)) {
        state.SkipWithError("a program did not show its window");
        return;
    }

    Launch mainSum, minimalSum;
    bool mainFirst = true;
    for (auto _ : state) {
        std::optional<Launch> m, w;
        if (mainFirst) {
            w = launch(twin);
            m = launch(minimal);
        } else {
            m = launch(minimal);
            w = launch(twin);
        }
        mainFirst = !mainFirst;
        if (!m || !w) {
            state.SkipWithError("a program did not show its window");
            return;
        }
        state.SetIterationTime(w->shownSeconds);
        mainSum.shownSeconds += w->shownSeconds;
        mainSum.exitedSeconds += w->exitedSeconds;
        minimalSum.shownSeconds += m->shownSeconds;
        minimalSum.exitedSeconds += m->exitedSeconds;
    }
    const double n = double(state.iterations());
    state.counters["main_shown_ms"] = 1000 * mainSum.shownSeconds / n;
    state.counters["minimal_shown_ms"] = 1000 * minimalSum.shownSeconds / n;
    state.counters["main_exit_ms"] = 1000 * mainSum.exitedSeconds / n;
    state.counters["minimal_exit_ms"] = 1000 * minimalSum.exitedSeconds / n;
    state.counters["ratio"] = mainSum.shownSeconds / minimalSum.shownSeconds;
    state.counters["limit"] = 1.5;
}
BENCHMARK(BM_StartupSideBySide)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
