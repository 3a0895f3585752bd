#pragma once

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "windowharness.h"

// Ways a file the program reads can be damaged or replaced on disk.
enum class Damage {
    None, // a good file, for the table's control row
    Missing, // the file is not there
    MissingFolder, // its folder is not there either
    Mode000, // not readable (root reads it anyway)
    Fifo, // a named pipe: opening it for reading blocks until a writer comes
    Directory, // a directory of that name
    SymlinkLoop, // a link to itself
    Dangling, // a link to nothing
    Device, // a link to /dev/zero, which never ends
    GoodLink, // a link to a good file: links are followed
    Empty, // a file of no bytes
    Truncated, // the first 4 KiB of the good file: a copy or download cut short
    ProcFile, // a link to /proc/self/pagemap: a regular file of size 0 that never ends
    ZeroTail, // full length, but zeros from the last loadable segment on (ELF files only)
    Huge, // a sparse file of 100 MB
};
Q_DECLARE_METATYPE(Damage)

// The row name of a damage in the tables; `what` names the good file ("file", "library").
inline QByteArray damageName(Damage damage, const char *what)
{
    switch (damage) {
    case Damage::None:
        return QByteArray("good ") + what;
    case Damage::Missing:
        return "missing";
    case Damage::MissingFolder:
        return "folder missing";
    case Damage::Mode000:
        return "mode 000";
    case Damage::Fifo:
        return "FIFO";
    case Damage::Directory:
        return "directory";
    case Damage::SymlinkLoop:
        return "symbolic link loop";
    case Damage::Dangling:
        return "dangling link";
    case Damage::Device:
        return "link to /dev/zero";
    case Damage::GoodLink:
        return QByteArray("link to a good ") + what;
    case Damage::Empty:
        return "empty file";
    case Damage::Truncated:
        return "cut short";
    case Damage::ProcFile:
        return "link to /proc/self/pagemap";
    case Damage::ZeroTail:
        return "zeros from the data segment on";
    case Damage::Huge:
        return "sparse file of 100 MB";
    }
    return "?";
}

inline QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

// Watches a FIFO: it can be opened for writing without blocking only while someone holds
// it open for reading. Whoever blocks in open() on it is released (and sees end of file)
// and the watch remembers that it happened, so a test fails instead of hanging.
class FifoWatch
{
public:
    explicit FifoWatch(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0644) == 0;
        if (m_made)
            m_thread = std::thread([this] { watch(); });
    }
    ~FifoWatch()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    FifoWatch(const FifoWatch &) = delete;
    FifoWatch &operator=(const FifoWatch &) = delete;

    bool made() const { return m_made; }
    bool opened() const { return m_opened; }

private:
    void watch()
    {
        while (!m_stop) {
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_opened = false;
    std::thread m_thread;
};

inline constexpr qsizetype TruncatedSize = 4096;

// A library whose download was pre-allocated and not finished: the headers and code are
// there, everything from the data segment (with the dynamic section) on is zeros.
inline QByteArray zeroTail(const QByteArray &library)
{
    Elf64_Ehdr header {};
    if (library.size() < qsizetype(sizeof header))
        return {};
    std::memcpy(&header, library.constData(), sizeof header);
    quint64 lastLoad = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment {};
        const quint64 at = header.e_phoff + quint64(i) * sizeof segment;
        if (at + sizeof segment > quint64(library.size()))
            return {};
        std::memcpy(&segment, library.constData() + at, sizeof segment);
        if (segment.p_type == PT_LOAD)
            lastLoad = qMax(lastLoad, quint64(segment.p_offset));
    }
    if (lastLoad == 0)
        return {};
    QByteArray damaged = library;
    std::memset(damaged.data() + lastLoad, 0, size_t(library.size() - qsizetype(lastLoad)));
    return damaged;
}

// Puts `damage` at `relative` in the fixture; `good` is what a good file holds. A FIFO is
// made by `fifo`, which the caller keeps for the test's length.
inline void applyDamage(const Fixture &fx, const QString &relative, Damage damage,
    const QByteArray &good, std::unique_ptr<FifoWatch> &fifo)
{
    const QString path = fx.path(relative);
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    QFile::remove(path);
    const QByteArray local = QFile::encodeName(path);
    switch (damage) {
    case Damage::None:
        fx.write(relative, good);
        break;
    case Damage::Missing:
        break;
    case Damage::MissingFolder:
        QVERIFY(QDir(folder).removeRecursively());
        break;
    case Damage::Mode000:
        fx.write(relative, good);
        QVERIFY(QFile::setPermissions(path, {}));
        break;
    case Damage::Fifo:
        fifo = std::make_unique<FifoWatch>(path);
        QVERIFY(fifo->made());
        break;
    case Damage::Directory:
        QVERIFY(QDir().mkpath(path + u"/inner"));
        break;
    case Damage::SymlinkLoop:
        QVERIFY(::symlink(local.constData(), local.constData()) == 0);
        break;
    case Damage::Dangling:
        QVERIFY(QFile::link(path + u".gone", path));
        break;
    case Damage::Device:
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        break;
    case Damage::GoodLink:
        fx.write(relative + u".real", good);
        QVERIFY(QFile::link(path + u".real", path));
        break;
    case Damage::Empty:
        fx.write(relative, QByteArray());
        break;
    case Damage::Truncated:
        QVERIFY(good.size() > TruncatedSize);
        fx.write(relative, good.first(TruncatedSize));
        break;
    case Damage::ProcFile:
        QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), path));
        break;
    case Damage::ZeroTail: {
        const QByteArray damaged = zeroTail(good);
        QVERIFY(!damaged.isEmpty());
        fx.write(relative, damaged);
        break;
    }
    case Damage::Huge:
        fx.write(relative, good);
        QVERIFY(QFile(path).resize(100 << 20));
        break;
    }
}

inline bool runsAsRoot()
{
    return ::geteuid() == 0;
}

// The category every fixture keeps intact: "Good" with one plain effect.
inline QByteArray goodSection()
{
    return "\r\n[Good]\r\nNumber=1\r\nGood001=0|fine|0|\r\n";
}
inline const char *GoodCode = "good code";

inline void writeGoodEffect(const Fixture &fx)
{
    fx.write(QStringLiteral("system/001.bos"), GoodCode);
}

// After damage the window goes on working: the intact effect shows its code, with no
// further message and no plug-in left in the slot.
inline void verifyStillWorks(const WindowHarness &h)
{
    const qsizetype messages = h.seam.messages.size();
    h.click("ToolButton_Good");
    QVERIFY(h.rowCount() >= 1);
    h.clickRow(0);
    QCOMPARE(h.code()->toPlainText(), QString::fromLatin1(GoodCode));
    QCOMPARE(h.seam.messages.size(), messages);
    QVERIFY(!h.window->pluginSlot().shown());
    QVERIFY(!h.window->currentIsWizard());
}
