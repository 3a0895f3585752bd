// The box open in two windows on one folder: two stores over one catalogue. Neither may
// lose the other's effects, record a code file the other deleted, or delete one the index
// still names. And what interrupted saves leave behind is cleaned up.
#include <QLockFile>
#include <QTest>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include "catalogue.h"
#include "catalogue/profile.h"
#include "personalstore.h"

using namespace Qt::Literals::StringLiterals;
using namespace vantelle;
using vantelle::personalbox::PersonalStore;
using vantelle::personalbox::StoreResult;

namespace {

// Every effect the host lists opens its code file, and every code file in personal/ is
// named by a record: nothing dangles, nothing is orphaned.
void verifyNoLostFiles(const Catalogue &catalogue)
{
    QStringList named;
    const int rows = catalogue.hostNames().size();
    // Host rows count from 1, as the PersonalNNN keys do, unlike the rows of a store.
    for (int n = 1; n <= rows; ++n) {
        const QString path = catalogue.hostPath(n);
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        named.append(QFileInfo(path).fileName());
    }
    // Folder order and row order have nothing to do with each other, so both lists are sorted
    // first. Comparing whole lists also fails when two records name one file, since its name then
    // appears twice on one side.
    QStringList files = catalogue.codeFiles();
    files.sort();
    named.sort();
    QCOMPARE(files, named);
}

// Finds the row in the store's own list, which is as old as its last load or save, and gives -1
// for a name that is not there.
int rowOf(const PersonalStore &store, const QString &name)
{
    for (int i = 0; i < store.count(); ++i) {
        if (store.effects()[size_t(i)].name == name)
            return i;
    }
    return -1;
}

// Carries out a change written as a verb and a name, such as "rename X", which makes the effect X2
// and leaves its code alone. The new code contains the effect's name, so a test can tell from a
// code file whose it is and whether it was replaced.
StoreResult apply(PersonalStore &store, const QString &change)
{
    const QStringList words = change.split(u' ');
    const QString verb = words[0];
    // The row comes from what this window last read. For a window that has not seen the other's
    // save it may differ from the row in the file, which is the case under test.
    const int row = rowOf(store, words.last());
    if (verb == u"add"_s)
        return store.add(words.last(), u"code of "_s + words.last());
    if (verb == u"recode"_s)
        return store.update(row, words.last(), u"new code of "_s + words.last());
    if (verb == u"rename"_s)
        return store.update(row, words.last() + u"2"_s, std::nullopt);
    if (verb == u"remove"_s)
        return store.remove(row);
    if (verb == u"raise"_s)
        return store.move(row, -1);
    // A mistyped verb in a data row ends the run here instead of passing as a change that did
    // nothing.
    qFatal("unknown change");
}

} // namespace

class TestPersonalShared : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoWindowsAddBothEffects();
    void secondChangeAppliesToTheFileOnDisk_data();
    void secondChangeAppliesToTheFileOnDisk();
    void changeIsSeenByContent();
    void codeFileNamedOnDiskIsKept();
    void lockFile_data();
    void lockFile();
    void cleansUpLeftovers();
    void leftoversStayWhileAnotherWindowSaves();
    void damagedCountIsReportedAndRepaired();
};

void TestPersonalShared::twoWindowsAddBothEffects()
{
    Catalogue catalogue;
    PersonalStore a(catalogue.exeDir());
    PersonalStore b(catalogue.exeDir());
    // Both windows read the empty catalogue before either saves, so B's list is out of date when
    // it adds.
    a.load();
    b.load();
    QVERIFY(a.add(u"AAA"_s, u"a"_s).ok);
    const StoreResult result = b.add(u"BBB"_s, u"b"_s);
    QVERIFY(result.ok);
    QVERIFY(result.merged);
    // By B's own list its effect would be row 0. Row 1 shows that the result counts in the merged
    // list, where AAA comes first.
    QCOMPARE(result.index, 1);
    QCOMPARE(catalogue.hostNames(), (QStringList { u"AAA"_s, u"BBB"_s }));
    QCOMPARE(b.count(), 2);
    QCOMPARE(Catalogue::readFile(catalogue.hostPath(1)), QByteArray("a"));
    QCOMPARE(Catalogue::readFile(catalogue.hostPath(2)), QByteArray("b"));
    verifyNoLostFiles(catalogue);
    // And back: A sees B's effect at its next change.
    QVERIFY(a.add(u"CCC"_s, u"c"_s).ok);
    QCOMPARE(catalogue.hostNames(), (QStringList { u"AAA"_s, u"BBB"_s, u"CCC"_s }));
    verifyNoLostFiles(catalogue);
}

void TestPersonalShared::secondChangeAppliesToTheFileOnDisk_data()
{
    QTest::addColumn<QString>("first"); // window A's change, saved first
    QTest::addColumn<QString>("second"); // window B's change, made on the list it read
    QTest::addColumn<bool>("conflict");
    QTest::addColumn<QStringList>("names"); // what the host lists afterwards

    // The rule behind the rows: changes to different effects are merged, while a change to an
    // effect that the other window has renamed, removed or given new code is refused as a
    // conflict.
    const QStringList xy { u"X"_s, u"Y"_s };
    QTest::newRow("new code, then an add")
        << u"recode X"_s << u"add Z"_s << false << QStringList { u"X"_s, u"Y"_s, u"Z"_s };
    QTest::newRow("new code, then another effect renamed")
        << u"recode X"_s << u"rename Y"_s << false << QStringList { u"X"_s, u"Y2"_s };
    QTest::newRow("new code, then the same effect renamed")
        << u"recode X"_s << u"rename X"_s << true << xy;
    QTest::newRow("new code, then the same effect given new code")
        << u"recode X"_s << u"recode X"_s << true << xy;
    QTest::newRow("removed, then given new code")
        << u"remove X"_s << u"recode X"_s << true << QStringList { u"Y"_s };
    QTest::newRow("removed, then another removed")
        << u"remove X"_s << u"remove Y"_s << false << QStringList {};
    // The removal is refused because B would delete an effect that no longer is what B showed. X2
    // stays in the list with its code.
    QTest::newRow("renamed, then removed")
        << u"rename X"_s << u"remove X"_s << true << QStringList { u"X2"_s, u"Y"_s };
    // The move is applied to the list on disk: X, Y, Z becomes Y, X, Z, with the added effect
    // still last.
    QTest::newRow("an add, then a move")
        << u"add Z"_s << u"raise Y"_s << false << QStringList { u"Y"_s, u"X"_s, u"Z"_s };
    // A new position alone is no conflict. B knows Y as row 1, the file now has it as row 0, and
    // the new code must still reach Y and not X.
    QTest::newRow("a move, then the moved effect given new code")
        << u"raise Y"_s << u"recode Y"_s << false << QStringList { u"Y"_s, u"X"_s };
}

void TestPersonalShared::secondChangeAppliesToTheFileOnDisk()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, conflict);
    QFETCH(QStringList, names);

    Catalogue catalogue;
    {
        // The seeding store lives only in this block, so two stores are left for the test itself.
        PersonalStore seed(catalogue.exeDir());
        seed.load();
        QVERIFY(seed.add(u"X"_s, u"code of X"_s).ok);
        QVERIFY(seed.add(u"Y"_s, u"code of Y"_s).ok);
    }
    PersonalStore a(catalogue.exeDir());
    PersonalStore b(catalogue.exeDir());
    a.load();
    b.load();
    QVERIFY(apply(a, first).ok);
    // The index and the file list are kept as A left them, to prove that a refused change by B
    // writes nothing and deletes nothing.
    const QByteArray afterFirst = catalogue.index();
    const QStringList filesAfterFirst = catalogue.codeFiles();

    const StoreResult result = apply(b, second);
    QCOMPARE(result.conflict, conflict);
    QCOMPARE(result.ok, !conflict);
    if (conflict) {
        // A refusal has to come with a text for the user, since the list alone does not show why
        // the change was not made.
        QVERIFY(!result.message.isEmpty());
        QCOMPARE(catalogue.index(), afterFirst);
        QCOMPARE(catalogue.codeFiles(), filesAfterFirst);
        QCOMPARE(b.count(), 2); // B still shows what it read, until it reloads
    } else {
        QVERIFY(result.merged);
        QStringList shown;
        // After a merge B's own list must agree with the file, including the effects and the order
        // that came from A.
        for (const auto &effect : b.effects())
            shown.append(effect.name);
        QCOMPARE(shown, names);
    }
    QCOMPARE(catalogue.hostNames(), names);
    verifyNoLostFiles(catalogue);
    // The code the host shows for each effect is that effect's latest.
    for (int n = 1; n <= names.size(); ++n) {
        // A code file reads "code of X" or "new code of X". Taking the first letter of the name
        // strips the 2 of a renamed effect, so X2 is still matched with "of X".
        const QByteArray code = Catalogue::readFile(catalogue.hostPath(n));
        QVERIFY2(
            code.endsWith(QByteArray("of " + names[n - 1].left(1).toLatin1())), code.constData());
        // B's new code counts only when B's change was accepted. With "recode X" first and a
        // refused "recode X" second, the new code on disk is the one from A.
        const bool recoded = (first == u"recode "_s + names[n - 1])
            || (!conflict && second == u"recode "_s + names[n - 1]);
        QCOMPARE(code.startsWith("new code"), recoded);
    }
}

void TestPersonalShared::changeIsSeenByContent()
{
    // The store has to notice a changed index by comparing its bytes. Time stamp and size both
    // mislead: the first half changes the time but not the content, the second changes the content
    // but neither size nor time.
    Catalogue catalogue;
    catalogue.write(u"personal/001.htm"_s, "code");
    const QByteArray path = QFile::encodeName(catalogue.path(u"personal/001.htm"_s));
    const QByteArray before = "[Personal]\r\nNumber=1\r\nPersonal001=0|Old|0|" + path + "|\r\n";
    catalogue.writeIndex(before);
    const QByteArray local = QFile::encodeName(catalogue.indexPath());
    struct stat info = {};
    QCOMPARE(::stat(local.constData(), &info), 0);
    PersonalStore store(catalogue.exeDir());
    store.load();

    // Rewritten with the same bytes: no change at all.
    catalogue.writeIndex(before);
    StoreResult result = store.update(0, u"New"_s, std::nullopt);
    QVERIFY(result.ok);
    QVERIFY(!result.merged);
    QCOMPARE(catalogue.hostNames(), QStringList { u"New"_s });

    // Another name of the same length, with the old time stamp put back.
    const QByteArray written = catalogue.index();
    QByteArray other = written;
    // Both names have three letters, so the file keeps its size to the byte.
    other.replace("|New|", "|Odd|");
    QVERIFY(other != written);
    // The times are read before the other content is written and put back after it, so the file
    // looks untouched to anything that checks its time in seconds.
    QCOMPARE(::stat(local.constData(), &info), 0);
    catalogue.writeIndex(other);
    const utimbuf times { info.st_atime, info.st_mtime };
    QCOMPARE(::utime(local.constData(), &times), 0);
    // The store last saved this effect as New, while the file now calls it Odd, so renaming it
    // would overwrite someone else's rename.
    result = store.update(0, u"Third"_s, std::nullopt);
    QVERIFY(result.conflict);
    QCOMPARE(catalogue.index(), other);
}

void TestPersonalShared::codeFileNamedOnDiskIsKept()
{
    // Someone else's record names the same code file: replacing this effect's code must not
    // delete the file the other record still opens.
    Catalogue catalogue;
    catalogue.write(u"personal/001.htm"_s, "shared code");
    const QByteArray path = QFile::encodeName(catalogue.path(u"personal/001.htm"_s));
    catalogue.writeIndex("[Personal]\r\nNumber=1\r\nPersonal001=0|Mine|0|" + path + "|\r\n");
    PersonalStore store(catalogue.exeDir());
    store.load();
    // The second record is written after the load, so the store's own list does not know it.
    // Whether the old code file may go has to be decided from the index as it is on disk at the
    // save.
    catalogue.writeIndex("[Personal]\r\nNumber=2\r\nPersonal001=0|Mine|0|" + path
        + "|\r\nPersonal002=0|Theirs|0|" + path + "|\r\n");
    const StoreResult result = store.update(0, u"Mine"_s, u"my new code"_s);
    QVERIFY(result.ok);
    // Mine itself is unchanged on disk, so the added record leads to a merge and not to a
    // conflict.
    QVERIFY(result.merged);
    QCOMPARE(catalogue.hostNames(), (QStringList { u"Mine"_s, u"Theirs"_s }));
    QCOMPARE(Catalogue::readFile(catalogue.hostPath(2)), QByteArray("shared code"));
    QCOMPARE(Catalogue::readFile(catalogue.hostPath(1)), QByteArray("my new code"));
}

void TestPersonalShared::lockFile_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("saves");
    QTest::newRow("no lock") << u"none"_s << true;
    QTest::newRow("held by a window that is saving") << u"live"_s << false;
    QTest::newRow("left by a window that was killed") << u"killed"_s << true;
    QTest::newRow("an old lock of no known owner") << u"old"_s << true;
}

void TestPersonalShared::lockFile()
{
    QFETCH(QString, holder);
    QFETCH(bool, saves);
    Catalogue catalogue;
    const QString lockPath = catalogue.indexPath() + u".lock"_s;
    // Constructing the lock object does not create the file. In the rows other than the live one
    // it stays idle.
    QLockFile live(lockPath);
    if (holder == u"live"_s) {
        // A timeout of 0 means one try without waiting. The lock is then held until the end of the
        // test, past the store's attempt to save.
        QVERIFY(live.tryLock(0));
    } else if (holder == u"killed"_s) {
        // A child takes the lock and dies without releasing it, as under kill -9.
        const pid_t child = ::fork();
        // _exit runs no destructors, so the lock file stays on disk and names a process that is
        // gone. The exit status, 0 or 1, tells the parent whether the child got the lock at all.
        if (child == 0) {
            QLockFile lock(lockPath);
            ::_exit(lock.tryLock(0) ? 0 : 1);
        }
        // Waiting also reaps the child. Until then its process number would still exist, and the
        // lock would seem to have a living owner.
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY(QFileInfo::exists(lockPath));
    } else if (holder == u"old"_s) {
        // The content names no process that could be looked up, so only its age, one hour, can
        // mark the lock as abandoned.
        catalogue.write(u"system/personal.vrn.lock"_s, "garbage");
        const QByteArray local = QFile::encodeName(lockPath);
        const utimbuf hourAgo { ::time(nullptr) - 3600, ::time(nullptr) - 3600 };
        QCOMPARE(::utime(local.constData(), &hourAgo), 0);
    }
    PersonalStore store(catalogue.exeDir());
    store.load();
    const StoreResult result = store.add(u"A"_s, u"a"_s);
    QCOMPARE(result.ok, saves);
    if (saves) {
        QCOMPARE(catalogue.hostNames(), QStringList { u"A"_s });
        QVERIFY(!QFileInfo::exists(lockPath)); // released after the write
    } else {
        QVERIFY2(result.message.contains(u"另一個視窗"_s), qPrintable(result.message));
        // The refusal has to come before the first write: no index appears and no code file is
        // left without a record.
        QVERIFY(!QFileInfo::exists(catalogue.indexPath()));
        QCOMPARE(catalogue.codeFiles(), QStringList());
    }
}

void TestPersonalShared::cleansUpLeftovers()
{
    Catalogue catalogue;
    const QByteArray named = QFile::encodeName(catalogue.path(u"personal/001.htm"_s));
    catalogue.writeIndex("[Personal]\r\nNumber=1\r\nPersonal001=0|Empty code|0|" + named + "|\r\n");
    // Listed in sorted order, because the files found are sorted before the comparison.
    const QStringList kept { u"001.htm"_s, u"003.htm"_s, u"005.htm"_s, u"notes.txt"_s,
        u"unsaved-edits.dat"_s };
    // Empty like 002.htm, but named by the index. An effect may have no code, so being empty is
    // not enough to delete a file.
    catalogue.write(u"personal/001.htm"_s, {}); // an effect whose code is empty
    catalogue.write(u"personal/002.htm"_s, {}); // reserved, never written
    catalogue.write(u"personal/003.htm"_s, "unlisted but written: someone's work");
    // A numbered code file name with one more suffix is a half-written save and goes, even where
    // the finished file of that number is in use, as with 001.htm below.
    catalogue.write(u"personal/004.htm.Ab12Cd"_s, "half written");
    catalogue.write(u"personal/001.htm.Zz99Yy"_s, "half written");
    // Numbers above 999 have four digits and are still the box's own names, so this empty file
    // goes as well.
    catalogue.write(u"personal/1000.htm"_s, {});
    // Empty too, but not named like a numbered code file, so the cleanup leaves it alone.
    catalogue.write(u"personal/notes.txt"_s, {});
    catalogue.write(u"personal/unsaved-edits.dat"_s, "draft");
    catalogue.write(u"elsewhere.htm"_s, {});
    // The link leads to an empty file and so looks empty itself. Neither the link nor the file
    // behind it may be deleted.
    QVERIFY(QFile::link(catalogue.path(u"elsewhere.htm"_s), catalogue.path(u"personal/005.htm"_s)));
    PersonalStore store(catalogue.exeDir());
    // There is no load() before this call, so the cleanup has to read the index by itself to know
    // which files are named.
    store.cleanUpLeftovers();
    QStringList files = catalogue.codeFiles();
    files.sort();
    QCOMPARE(files, kept);
    QVERIFY(QFileInfo::exists(catalogue.path(u"elsewhere.htm"_s)));
}

void TestPersonalShared::leftoversStayWhileAnotherWindowSaves()
{
    Catalogue catalogue;
    catalogue.write(u"personal/002.htm"_s, {});
    QLockFile other(catalogue.indexPath() + u".lock"_s);
    // While another window holds the lock, an empty code file may be one it has just reserved and
    // is about to fill.
    QVERIFY(other.tryLock(0));
    PersonalStore store(catalogue.exeDir());
    store.cleanUpLeftovers();
    QCOMPARE(catalogue.codeFiles(), QStringList { u"002.htm"_s });
    // The lock is given up first, so that in the second half the unreadable index is the only
    // thing that can hold the cleanup back.
    other.unlock();
    // An index that cannot be read names files no one can tell: nothing goes either.
    QVERIFY(QDir().mkpath(catalogue.indexPath()));
    store.cleanUpLeftovers();
    QCOMPARE(catalogue.codeFiles(), QStringList { u"002.htm"_s });
}

void TestPersonalShared::damagedCountIsReportedAndRepaired()
{
    // One damaged line: a count of two billion, and a record far past the rows a list shows.
    Catalogue catalogue;
    catalogue.write(u"personal/001.htm"_s, "first");
    catalogue.write(u"personal/002.htm"_s, "far");
    const auto path = [&](const char *name) {
        return QFile::encodeName(catalogue.path(u"personal/"_s + QLatin1StringView(name)));
    };
    catalogue.writeIndex("[Personal]\r\nNumber=2000000000\r\nPersonal001=0|first|0|"
        + path("001.htm") + "|\r\nPersonal150000=0|far|0|" + path("002.htm") + "|\r\n");
    PersonalStore store(catalogue.exeDir());
    store.load();
    QVERIFY(!store.loadProblem().isEmpty());
    QVERIFY2(store.loadProblem().contains(u"2000000000"_s), qPrintable(store.loadProblem()));
    // Row 1 is the last record near the start, and the list ends a fixed number of blank rows
    // after it. Record 150000 lies beyond that and is not shown, and two billion rows are never
    // built.
    QCOMPARE(store.count(), 1 + CategoryListing::EmptyRowsBeyondLast);
    // The next save closes the rows up, the far record included.
    QVERIFY(store.add(u"new"_s, u"new code"_s).ok);
    // The records keep the order of their numbers: 1 stays, 150000 becomes 2 and the new effect
    // becomes 3.
    QCOMPARE(catalogue.hostNames(), (QStringList { u"first"_s, u"far"_s, u"new"_s }));
    QCOMPARE(store.count(), 3);
    QVERIFY(store.loadProblem().isEmpty());
    verifyNoLostFiles(catalogue);

    // An index the box cannot read is reported, not shown as an empty box.
    QVERIFY(QFile::remove(catalogue.indexPath()));
    // Reading this device never reaches an end, so a load that simply read to the end of the file
    // would not return.
    QVERIFY(QFile::link(u"/dev/zero"_s, catalogue.indexPath()));
    store.load();
    QCOMPARE(store.count(), 0);
    QVERIFY2(store.loadProblem().contains(catalogue.indexPath()), qPrintable(store.loadProblem()));
    // An index that could not be read must not be replaced by one that holds nothing but the new
    // effect.
    QVERIFY(!store.add(u"more"_s, u"x"_s).ok);
    QVERIFY(QFileInfo(catalogue.indexPath()).isSymLink());
}

QTEST_GUILESS_MAIN(TestPersonalShared)
#include "tst_personalshared.moc"
