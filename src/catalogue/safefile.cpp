/*
 * Reads data files whole under a size cap and replaces files in one step, reporting failures in
 * the system's words. readDataFile checks the path, opens it, checks the descriptor and fills a
 * growing buffer up to the end of the file or the cap. replaceFile writes and flushes a temporary
 * in the target's own folder and renames it last, so the target changes only once the new bytes
 * are complete. Failure paths must pick up errno before a further system call can overwrite it.
 */
#include "safefile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantelle::safefile {

namespace {

ReadResult failed(ReadStatus status, int error)
{
    return { {}, status, qt_error_string(error) };
}

// ENOTDIR means that a parent in the path is not a folder, so nothing can exist at the path.
ReadStatus statusOf(int error)
{
    return error == ENOENT || error == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
}

class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    // Hands the descriptor to the caller and leaves -1, so the destructor does not close a number
    // that may already belong to another file.
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            // A write that makes no progress sets no errno, so one is set here for the caller to
            // report.
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

constexpr char TemporaryLetters[]
    = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Leaves out the terminating NUL, which would otherwise be drawn as a letter now and then.
// isTemporaryLetter must accept the same 62 characters.
constexpr int TemporaryLetterCount = sizeof TemporaryLetters - 1;

bool isTemporaryLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

} // namespace

ReadResult readDataFile(const QString &path, qint64 cap)
{
    if (path.isEmpty())
        return failed(ReadStatus::Missing, ENOENT);
    const QByteArray local = QFile::encodeName(path);
    // A look before opening keeps FIFOs and devices from being opened at all; the check
    // on the descriptor below is the one that counts.
    struct stat info = {};
    if (::stat(local.constData(), &info) != 0)
        return failed(statusOf(errno), errno);
    if (!S_ISREG(info.st_mode))
        return failed(ReadStatus::NotRegular, EINVAL);

    const Descriptor fd(::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return failed(statusOf(errno), errno);
    if (::fstat(fd.get(), &info) != 0)
        return failed(ReadStatus::Unreadable, errno);
    if (!S_ISREG(info.st_mode))
        return failed(ReadStatus::NotRegular, EINVAL);
    if (info.st_size > cap)
        return failed(ReadStatus::TooLarge, EFBIG);

    // The size is only a hint: the file may grow, and /proc files report 0.
    // Read in chunks of at least Chunk bytes, up to one chunk past the cap: /proc files
    // refuse small reads.
    constexpr qint64 Chunk = 64 * 1024;
    const qint64 limit = cap + Chunk;
    // The extra byte leaves room to see the end of the file without growing: 100,000 bytes get a
    // buffer of 100,001, and the second read returns 0.
    QByteArray bytes(
        qsizetype(qMin<qint64>(limit, qMax<qint64>(info.st_size + 1, Chunk))), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (total > cap)
                break;
            // Here total is at most cap and so below limit, and the buffer grows each time. A read
            // into no room would return 0 and pass for the end of the file.
            bytes.resize(qsizetype(qMin<qint64>(limit, qMax<qint64>(total * 2, Chunk))));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + total, size_t(bytes.size() - total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(ReadStatus::Unreadable, errno);
        }
        if (n == 0)
            break;
        total += n;
        if (total > cap)
            break;
    }
    if (total > cap)
        return failed(ReadStatus::TooLarge, EFBIG);
    bytes.truncate(qsizetype(total));
    return { bytes, ReadStatus::Ok, {} };
}

QString replaceFile(const QString &path, QByteArrayView bytes)
{
    const QByteArray target = QFile::encodeName(path);
    if (target.isEmpty())
        return qt_error_string(ENOENT);
    struct stat old = {};
    // lstat looks at a link itself, so permissions are taken over from a regular file at the path,
    // not from a link's target.
    const bool replacesFile = ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);

    QByteArray temporary;
    int created = -1;
    for (int attempt = 0; created < 0 && attempt < 100; ++attempt) {
        temporary = target + '.';
        for (int i = 0; i < 6; ++i)
            temporary
                += TemporaryLetters[QRandomGenerator::global()->bounded(TemporaryLetterCount)];
        // O_EXCL refuses a name already in use, and the loop then draws another, up to 100 times.
        created = ::open(temporary.constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (created < 0 && errno != EEXIST)
            return qt_error_string(errno);
    }
    if (created < 0)
        return qt_error_string(EEXIST);
    Descriptor fd(created);

    auto fail = [&](int error) {
        ::close(fd.release());
        ::unlink(temporary.constData());
        return qt_error_string(error);
    };
    if (replacesFile)
        ::fchmod(fd.get(), old.st_mode & 07777);
    if (!writeAll(fd.get(), bytes.data(), bytes.size()))
        return fail(errno);
    // Flushed before the rename, so that after a crash the target's name does not lead to
    // unwritten data. EINVAL means that the file does not support syncing.
    if (::fdatasync(fd.get()) != 0 && errno != EINVAL)
        return fail(errno);
    // Some file systems report a write error only at close. The descriptor is released first, so
    // fail() has just the temporary left to remove.
    if (::close(fd.release()) != 0)
        return fail(errno);
    // rename() replaces the entry itself: a link there is replaced, not followed.
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return qt_error_string(error);
    }
    return {};
}

bool isTemporaryOf(QStringView name, QStringView base)
{
    // Seven is the dot and six letters: a.ini has 5 characters, a.ini.Xy12Zq has 12. Testing the
    // size first keeps the index of the dot in range.
    if (name.size() != base.size() + 7 || !name.startsWith(base) || name[base.size()] != u'.')
        return false;
    for (const QChar c : name.sliced(base.size() + 1)) {
        if (!isTemporaryLetter(c))
            return false;
    }
    return true;
}

} // namespace vantelle::safefile
