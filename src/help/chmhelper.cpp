// vantelle-chm: reads one help file for the help viewer, which starts it with the pipes
// as standard input and output. chmlib is not safe on hostile files; whatever a damaged
// file does to it happens here, inside these limits, and ends only this process.
#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "help/chmservice.h"

namespace {

// Enough for a 64 MiB object read twice over beside Qt; a header that asks for more
// gets a failed allocation instead of the machine's memory.
constexpr rlim_t memoryLimit = rlim_t(768) * 1024 * 1024;
// Seconds of processor time for the whole life of the process: reading a manual page
// takes milliseconds.
constexpr rlim_t cpuLimit = 60;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

void limit(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit value { soft, hard };
    setrlimit(resource, &value);
}

void applyLimits()
{
    // AddressSanitizer reserves terabytes of address space for its shadow memory.
    if (!addressSanitizer)
        limit(RLIMIT_AS, memoryLimit, memoryLimit);
    // SIGXCPU at the soft limit, SIGKILL a second later.
    limit(RLIMIT_CPU, cpuLimit, cpuLimit + 1);
    limit(RLIMIT_CORE, 0, 0);
    // Gone with the viewer, also when the viewer is killed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1)
        std::_Exit(0);
}

bool readAll(int fd, char *data, size_t size)
{
    while (size > 0) {
        const ssize_t got = read(fd, data, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= size_t(got);
    }
    return true;
}

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t put = write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= size_t(put);
    }
    return true;
}

} // namespace

int main()
{
    applyLimits();
    std::signal(SIGPIPE, SIG_IGN);
    vantelle::help::ChmService service;
    while (true) {
        char header[4];
        if (!readAll(STDIN_FILENO, header, sizeof header))
            return 0;
        const std::optional<quint32> length
            = vantelle::help::chmwire::frameLength(QByteArrayView(header, 4));
        if (!length)
            return 2;
        QByteArray request(qsizetype(*length), Qt::Uninitialized);
        if (!readAll(STDIN_FILENO, request.data(), size_t(request.size())))
            return 0;
        const QByteArray reply = vantelle::help::chmwire::frame(service.handle(request));
        if (!writeAll(STDOUT_FILENO, reply.constData(), size_t(reply.size())))
            return 0;
    }
}
