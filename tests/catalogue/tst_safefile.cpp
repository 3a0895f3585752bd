// Reading data files that may be anything (links, FIFOs, devices, /proc files) and
// replacing files whose entry may be a link.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "catalogue/safefile.h"

using namespace Qt::Literals::StringLiterals;
using vantelle::safefile::ReadStatus;

namespace {

// Used for setup only. Opening with plain QFile follows links, so the tests write a target first
// and link to it afterwards. A failed check in here returns from this helper alone: the failure is
// recorded, but the calling test goes on.
void write(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(out.write(bytes), bytes.size());
}

// A file that cannot be opened gives the same empty bytes as an empty one, so callers compare
// against content that is not empty.
QByteArray read(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

// Each test builds its entries in a QTemporaryDir of its own, calls one function of the safefile
// module and then looks at the result and at what is left on disk. The _data slots supply the rows
// for the slot of the same name, so no test depends on another having run.
class TestSafeFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsOnlyRegularFilesUpToTheCap_data();
    void readsOnlyRegularFilesUpToTheCap();
    void replaceWritesNeverThroughALink_data();
    void replaceWritesNeverThroughALink();
    void replaceKeepsPermissions();
    void failedReplaceKeepsTheOldFile();
    void recognisesItsTemporaries();
};

// `kind` names the entry the test must create; a kind that starts with a slash is itself the
// target of a link. The status travels as int, and the test casts the result's status to match.
void TestSafeFile::readsOnlyRegularFilesUpToTheCap_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("bytes");

    const auto ok = int(ReadStatus::Ok);
    QTest::newRow("regular file") << u"file"_s << qint64(100) << ok << QByteArray("0123456789");
    // The cap is inclusive: ten bytes pass a cap of 10, while a cap of 9 gives TooLarge and no
    // bytes at all, not the first nine.
    QTest::newRow("exactly the cap") << u"file"_s << qint64(10) << ok << QByteArray("0123456789");
    QTest::newRow("one byte over the cap")
        << u"file"_s << qint64(9) << int(ReadStatus::TooLarge) << QByteArray();
    // QByteArray compares empty and null as equal, so only the status tells this success from the
    // failures below.
    QTest::newRow("empty file") << u"empty"_s << qint64(10) << ok << QByteArray("");
    QTest::newRow("link to a regular file")
        << u"link"_s << qint64(100) << ok << QByteArray("0123456789");
    QTest::newRow("missing") << u"missing"_s << qint64(100) << int(ReadStatus::Missing)
                             << QByteArray();
    QTest::newRow("dangling link")
        << u"dangling"_s << qint64(100) << int(ReadStatus::Missing) << QByteArray();
    // A loop counts as Unreadable, unlike the dangling link above, which counts as Missing.
    QTest::newRow("link loop") << u"loop"_s << qint64(100) << int(ReadStatus::Unreadable)
                               << QByteArray();
    QTest::newRow("directory") << u"directory"_s << qint64(100) << int(ReadStatus::NotRegular)
                               << QByteArray();
    QTest::newRow("FIFO") << u"fifo"_s << qint64(100) << int(ReadStatus::NotRegular)
                          << QByteArray();
    QTest::newRow("link to /dev/zero")
        << u"/dev/zero"_s << qint64(1 << 20) << int(ReadStatus::NotRegular) << QByteArray();
    // A regular file whose size reads 0 and whose reading never ends in time.
    QTest::newRow("link to /proc/self/pagemap")
        << u"/proc/self/pagemap"_s << qint64(1 << 20) << int(ReadStatus::TooLarge) << QByteArray();
    // Holds only while MaxIndexFileBytes is below the 104857600 bytes the test gives this file.
    QTest::newRow("sparse file of 100 MB") << u"sparse"_s << vantelle::safefile::MaxIndexFileBytes
                                           << int(ReadStatus::TooLarge) << QByteArray();
}

void TestSafeFile::readsOnlyRegularFilesUpToTheCap()
{
    QFETCH(QString, kind);
    QFETCH(qint64, cap);
    QFETCH(int, status);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"data.vrn"_s);
    const QByteArray local = QFile::encodeName(path);
    const QString real = dir.filePath(u"real.vrn"_s);
    if (kind == u"file"_s) {
        write(path, "0123456789");
    } else if (kind == u"empty"_s) {
        write(path, {});
    } else if (kind == u"link"_s) {
        write(real, "0123456789");
        QVERIFY(QFile::link(real, path));
    } else if (kind == u"dangling"_s) {
        // `real` is never created in this branch, which is what makes the link dangle.
        QVERIFY(QFile::link(real, path));
    } else if (kind == u"loop"_s) {
        QCOMPARE(::symlink(local.constData(), local.constData()), 0);
    } else if (kind == u"directory"_s) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == u"fifo"_s) {
        // Nobody ever opens the other end, so a reader that opened this FIFO in blocking mode
        // would hang the test.
        QCOMPARE(::mkfifo(local.constData(), 0644), 0);
    } else if (kind == u"sparse"_s) {
        write(path, {});
        // Growing by resize() writes no data: the size becomes 100 << 20 = 104857600 bytes while
        // the disk holds almost nothing.
        QVERIFY(QFile(path).resize(100 << 20));
    } else if (kind.startsWith(u'/')) {
        QVERIFY(QFile::link(kind, path));
    }
    const auto result = vantelle::safefile::readDataFile(path, cap);
    QCOMPARE(int(result.status), status);
    QCOMPARE(result.bytes, bytes);
    QCOMPARE(result.ok(), status == int(ReadStatus::Ok));
}

void TestSafeFile::replaceWritesNeverThroughALink_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("no file yet") << u"none"_s;
    QTest::newRow("regular file") << u"file"_s;
    QTest::newRow("link to another file") << u"link"_s;
    QTest::newRow("dangling link") << u"dangling"_s;
    QTest::newRow("link to a FIFO") << u"fifo"_s;
}

// The row "no file yet" matches none of the branches below and so starts with an empty folder.
void TestSafeFile::replaceWritesNeverThroughALink()
{
    QFETCH(QString, entry);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"example.htm"_s);
    const QString other = dir.filePath(u"bashrc"_s);
    if (entry == u"file"_s)
        write(path, "old");
    if (entry == u"link"_s) {
        write(other, "precious");
        QVERIFY(QFile::link(other, path));
    }
    if (entry == u"dangling"_s)
        QVERIFY(QFile::link(other, path));
    if (entry == u"fifo"_s) {
        // The FIFO is the link's target and not the entry itself; a replacement that opened the
        // entry for writing would block here.
        QCOMPARE(::mkfifo(QFile::encodeName(other).constData(), 0644), 0);
        QVERIFY(QFile::link(other, path));
    }
    // replaceFile() returns the reason of a failure, so an empty string means success.
    QCOMPARE(vantelle::safefile::replaceFile(path, "new"), QString());
    const QFileInfo info(path);
    QVERIFY(!info.isSymLink());
    QVERIFY(info.isFile());
    QCOMPARE(read(path), QByteArray("new"));
    if (entry == u"link"_s)
        QCOMPARE(read(other), QByteArray("precious"));
    // Writing through the dangling link would have created its target.
    if (entry == u"dangling"_s)
        QVERIFY(!QFileInfo::exists(other));
    // Counts leftovers too. The rows "link" and "fifo" keep the entry and its old target, hence 2;
    // the others keep just the entry. QDir::System is needed for the FIFO to be listed, and
    // QDir::Hidden finds temporaries whose names begin with a dot.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(),
        entry == u"link"_s || entry == u"fifo"_s ? 2 : 1);
}

void TestSafeFile::replaceKeepsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_s);
    write(path, "old");
    // 0700 carries an execute bit, which a newly created file does not normally get, so the final
    // check passes only if the old mode was carried over.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(vantelle::safefile::replaceFile(path, "new"), QString());
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0700u);
}

void TestSafeFile::failedReplaceKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_s);
    write(path, "old");
    // Files may not grow past 1 KB while the limit holds: a write fails as on a full disk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit drops; the hard limit stays as copied from `old`, so the process may
    // raise it again. With SIGXFSZ ignored, a write past 1024 bytes fails with an error, where the
    // default action would end the process.
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const QString reason = vantelle::safefile::replaceFile(path, QByteArray(5000, 'x'));
    // Limit and handler are restored before the first check, because a failing check returns at
    // once and would leave both in force for the rest of the run.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!reason.isEmpty());
    QCOMPARE(read(path), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { u"page.htm"_s });
    // A folder that does not exist: nothing is written anywhere.
    QVERIFY(!vantelle::safefile::replaceFile(dir.filePath(u"no/page.htm"_s), "x").isEmpty());
}

void TestSafeFile::recognisesItsTemporaries()
{
    using vantelle::safefile::isTemporaryOf;
    // The form accepted is the full name, a dot and six letters or digits. The refusals below each
    // break one part of it: five characters, seven characters, a hyphen for the dot, a dot among
    // the six, and another file's name.
    QVERIFY(isTemporaryOf(u"001.htm.Ab3xZ9", u"001.htm"));
    QVERIFY(!isTemporaryOf(u"001.htm.Ab3xZ", u"001.htm"));
    QVERIFY(!isTemporaryOf(u"001.htm.Ab3xZ99", u"001.htm"));
    QVERIFY(!isTemporaryOf(u"001.htm-Ab3xZ9", u"001.htm"));
    QVERIFY(!isTemporaryOf(u"001.htm.Ab3x.9", u"001.htm"));
    QVERIFY(!isTemporaryOf(u"002.htm.Ab3xZ9", u"001.htm"));
}

// The guiless main creates no GUI application, so these tests run without a display.
QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
