/*
 * Checks what PersonalStore does to the index and the code files for each kind of change, and what
 * it does when the index is damaged, the name is unusable or the disk refuses a write. Changes go
 * in through the store and are checked from outside, through the host's view of the catalogue and
 * the bytes on disk. Tests that need a special index write it before load(), where the store reads
 * it. Store rows count from 0 and host rows from 1, so row 1 of the store is hostPath(2).
 */
#include <QTest>

#include <csignal>

#include <sys/resource.h>

#include "catalogue.h"
#include "catalogue/profile.h"
#include "personalarchive.h"
#include "personalindex.h"
#include "personalstore.h"
#include "settings/usersettings.h"

using namespace Qt::Literals::StringLiterals;
using namespace vantelle;
using vantelle::personalbox::PersonalStore;

namespace {

// Names are stored in the index as Big5, so an expected record is built from these bytes and not
// from the UTF-8 of the source text.
QByteArray bytes(const QString &text)
{
    return big5::encodeLine(text);
}

// Files bigger than `limit` bytes cannot be written while it lives, like a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        // The signal is ignored before the limit is set. By default SIGXFSZ ends a process that
        // writes past the limit; ignored, the write fails with an error that the store can report.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        // Only the soft limit is lowered. It may be raised again up to the hard limit, which an
        // ordinary process could not restore once lowered.
        limited.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // Undone in reverse order, so there is no moment in which the limit holds and the signal
        // can end the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

// Number agrees with the keys: every effect key up to it is present once, none is empty.
void verifyConsistent(const Catalogue &catalogue)
{
    const auto file = profile::ProfileFile::parse(catalogue.index());
    // The value is read as a signed number, so a missing Number shows up as -1 and fails the next
    // check.
    const int number = int(qint32(profile::getInt(file, "Personal", "Number", -1)));
    QVERIFY(number >= 0);
    const auto *section = file.section("Personal");
    QVERIFY(section);
    // Keys are counted in lower case because the index ignores case: Personal001 and PERSONAL001
    // together count as a duplicate.
    QMap<QByteArray, int> seen;
    for (const auto &entry : section->entries)
        ++seen[entry.key.toLower()];
    QCOMPARE(seen.value("number"), 1);
    for (int n = 1; n <= number; ++n) {
        const QByteArray key = CatalogueKey("Personal", n).toLower();
        QCOMPARE(seen.value(key), 1);
        QVERIFY(!catalogue.hostRecord(n).isEmpty());
    }
    QCOMPARE(catalogue.hostNames().size(), number);
}

} // namespace

class TestPersonalStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addWritesWhatTheHostReads();
    void addsGetFilesOfTheirOwn();
    void missingFilesNamedAnyWayAreNotReused_data();
    void missingFilesNamedAnyWayAreNotReused();
    void leftoversNamedAnyWayStay_data();
    void leftoversNamedAnyWayStay();
    void renameKeepsTheCodeFile();
    void editWritesNewCodeAndDropsTheOldFile();
    void editKeepsFlagImagesAndForeignFiles();
    void removeDeletesOnlyItsOwnFile_data();
    void removeDeletesOnlyItsOwnFile();
    void moveSwapsNeighbours();
    void refusesNames_data();
    void refusesNames();
    void acceptsNamesWithOtherSecondBytes();
    void storesUnderFolders_data();
    void storesUnderFolders();
    void keepsTheRestOfTheFile();
    void damagedIndexListedAsTheHostListsIt_data();
    void damagedIndexListedAsTheHostListsIt();
    void failedWriteKeepsEverything_data();
    void failedWriteKeepsEverything();
    void unreadableIndexIsNeverReplaced();
    void readsCodeWithLineEndsAndMissingFiles();
    void utf8CodeFiles();
};

void TestPersonalStore::addWritesWhatTheHostReads()
{
    Catalogue catalogue;
    PersonalStore store(catalogue.exeDir());
    store.load();
    QCOMPARE(store.count(), 0);

    // The code holds plain bars and 四, whose second Big5 byte is a bar too. Both are refused in a
    // name but are fine here, because the code has a file of its own and is not split into fields.
    const QString code = u"<b>四季</b>\n<script>a|b</script>\n"_s;
    // The spaces around the name are trimmed before it is stored, as the record below shows.
    const auto result = store.add(u"  時鐘  "_s, code);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(result.index, 0);

    QCOMPARE(catalogue.hostNames(), QStringList { u"時鐘"_s });
    // The record names its file relative to the data root, which the host resolves.
    QCOMPARE(catalogue.hostRecord(1), "0|" + bytes(u"時鐘"_s) + "|0|personal/001.htm|");
    const QString path = catalogue.hostPath(1);
    QCOMPARE(path, catalogue.path(u"personal/001.htm"_s));
    // The code is Big5 with CR LF, as the host's code box expects it.
    QCOMPARE(Catalogue::readFile(path), big5::encode(code));
    QVERIFY(Catalogue::readFile(path).contains("\r\n"));
    QVERIFY(catalogue.index().startsWith("[Personal]\r\nNumber=1\r\nPersonal001=0|"));
    verifyConsistent(catalogue);

    // A second store reads back what the first wrote.
    PersonalStore again(catalogue.exeDir());
    again.load();
    QCOMPARE(again.count(), 1);
    QCOMPARE(again.effects()[0].name, u"時鐘"_s);
    // The text comes back with plain line feeds although the file has CR LF, so what was read can
    // be compared with what was typed.
    QCOMPARE(again.readCode(0).text, code);
}

void TestPersonalStore::addsGetFilesOfTheirOwn()
{
    Catalogue catalogue;
    // A file already lying in the folder and a record naming a missing one are never reused.
    catalogue.write(u"personal/001.htm"_s, "not ours");
    catalogue.writeIndex("[Personal]\r\nNumber=1\r\nPersonal001=0|Old|0|"
        + catalogue.path(u"personal/002.htm"_s).toUtf8() + "|\r\n");
    PersonalStore store(catalogue.exeDir());
    store.load();
    QVERIFY(store.add(u"A"_s, u"a"_s).ok);
    QVERIFY(store.add(u"B"_s, u"b"_s).ok);
    QCOMPARE(catalogue.hostNames(), (QStringList { u"Old"_s, u"A"_s, u"B"_s }));
    // 001 is taken by the file on disk and 002 by the record, even though its file is missing, so
    // the two new effects get 003 and 004.
    QCOMPARE(catalogue.hostPath(2), catalogue.path(u"personal/003.htm"_s));
    QCOMPARE(catalogue.hostPath(3), catalogue.path(u"personal/004.htm"_s));
    QCOMPARE(Catalogue::readFile(catalogue.path(u"personal/001.htm"_s)), QByteArray("not ours"));
    QCOMPARE(Catalogue::readFile(catalogue.hostPath(3)), QByteArray("b"));
}

// How a record names a code file that is not there: whether the next number goes to it.
void TestPersonalStore::missingFilesNamedAnyWayAreNotReused_data()
{
    QTest::addColumn<QString>("recordPath"); // "<root>" stands for the data folder
    QTest::addColumn<QString>("newFile");
    QTest::newRow("as written") << u"personal/001.htm"_s << u"002.htm"_s;
    QTest::newRow("absolute") << u"<root>personal/001.htm"_s << u"002.htm"_s;
    QTest::newRow("through a dot") << u"personal/./001.htm"_s << u"002.htm"_s;
    QTest::newRow("through a parent") << u"personal/sub/../001.htm"_s << u"002.htm"_s;
    // Cleaning this path leaves personal/001.htm, so number 001 counts as taken.
    QTest::newRow("dot at the end") << u"personal/001.htm/."_s << u"002.htm"_s;
    QTest::newRow("doubled slash") << u"personal//001.htm"_s << u"002.htm"_s;
    // Other paths: the missing file in another case, another file, another system's path.
    QTest::newRow("other case") << u"personal/001.HTM"_s << u"001.htm"_s;
    QTest::newRow("other name") << u"personal/002.htm"_s << u"001.htm"_s;
    // Backslashes are ordinary characters in a file name on this system, so the record does not
    // lead into the personal folder.
    QTest::newRow("Windows path") << u"C:\\old\\personal\\001.htm"_s << u"001.htm"_s;
    // This one looks much like the dot row, but it cleans to the folder personal itself and names
    // no code file.
    QTest::newRow("parent at the end") << u"personal/001.htm/.."_s << u"001.htm"_s;
}

void TestPersonalStore::missingFilesNamedAnyWayAreNotReused()
{
    QFETCH(QString, recordPath);
    QFETCH(QString, newFile);
    Catalogue catalogue;
    // The catalogue's folder is known only at run time, so the absolute path is put together here.
    recordPath.replace(u"<root>"_s, catalogue.path(QString()) + u'/');
    catalogue.writeIndex(
        "[Personal]\r\nNumber=1\r\nPersonal001=0|Old|0|" + recordPath.toUtf8() + "|\r\n");
    PersonalStore store(catalogue.exeDir());
    store.load();
    QVERIFY(store.add(u"New"_s, u"new"_s).ok);
    QCOMPARE(catalogue.hostPath(2), catalogue.path(u"personal/"_s + newFile));
    QCOMPARE(Catalogue::readFile(catalogue.path(u"personal/"_s + newFile)), QByteArray("new"));
}

// An empty reserved code file that a record names, however it names it, stays.
void TestPersonalStore::leftoversNamedAnyWayStay_data()
{
    // Cleanup is more careful than numbering. A record with another letter case or a Windows path
    // does not stop an add from using 001.htm, but here it does keep the empty 001.htm from being
    // deleted.
    QTest::addColumn<QString>("recordPath");
    QTest::addColumn<bool>("stays");
    QTest::newRow("as written") << u"personal/001.htm"_s << true;
    QTest::newRow("other case") << u"personal/001.HTM"_s << true;
    QTest::newRow("absolute") << u"<root>personal/001.htm"_s << true;
    QTest::newRow("through a parent") << u"personal/sub/../001.htm"_s << true;
    // The record names link.htm, and the file it leads to must stay because the effect opens it
    // through the link.
    QTest::newRow("through a link") << u"personal/link.htm"_s << true;
    QTest::newRow("Windows path") << u"C:\\old\\personal\\001.htm"_s << true;
    QTest::newRow("other name") << u"personal/002.htm"_s << false;
}

void TestPersonalStore::leftoversNamedAnyWayStay()
{
    QFETCH(QString, recordPath);
    QFETCH(bool, stays);
    Catalogue catalogue;
    recordPath.replace(u"<root>"_s, catalogue.path(QString()) + u'/');
    catalogue.write(u"personal/001.htm"_s, {});
    // The link's target is relative to the folder the link is in. It exists in all the rows, so
    // "other name" also shows that a link no record names does not keep its target.
    QVERIFY(QFile::link(u"001.htm"_s, catalogue.path(u"personal/link.htm"_s)));
    catalogue.writeIndex(
        "[Personal]\r\nNumber=1\r\nPersonal001=0|Old|0|" + recordPath.toUtf8() + "|\r\n");
    PersonalStore store(catalogue.exeDir());
    store.cleanUpLeftovers();
    QCOMPARE(QFileInfo::exists(catalogue.path(u"personal/001.htm"_s)), stays);
}

void TestPersonalStore::renameKeepsTheCodeFile()
{
    Catalogue catalogue;
    PersonalStore store(catalogue.exeDir());
    store.load();
    QVERIFY(store.add(u"A"_s, u"code a"_s).ok);
    QVERIFY(store.add(u"B"_s, u"code b"_s).ok);
    const QString path = catalogue.hostPath(2);

    // No value for the code means that it is left as it is, which is different from an empty text.
    // The record must go on naming the same file.
    const auto result = store.update(1, u"新名字"_s, std::nullopt);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(result.index, 1);
    QCOMPARE(catalogue.hostNames(), (QStringList { u"A"_s, u"新名字"_s }));
    QCOMPARE(catalogue.hostPath(2), path);
    QCOMPARE(Catalogue::readFile(path), QByteArray("code b"));
    QCOMPARE(catalogue.codeFiles().size(), 2);
}

void TestPersonalStore::editWritesNewCodeAndDropsTheOldFile()
{
    Catalogue catalogue;
    PersonalStore store(catalogue.exeDir());
    store.load();
    QVERIFY(store.add(u"A"_s, u"old"_s).ok);
    const QString oldPath = catalogue.hostPath(1);

    const auto result = store.update(0, u"A2"_s, u"new\ncode"_s);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(catalogue.hostNames(), QStringList { u"A2"_s });
    const QString newPath = catalogue.hostPath(1);
    // New code goes into a new file instead of over the old one. Until the index names the new
    // file, the old record still opens complete old code, which is what the failed edit further
    // down relies on.
    QVERIFY(newPath != oldPath);
    QCOMPARE(Catalogue::readFile(newPath), QByteArray("new\r\ncode"));
    QVERIFY(!QFile::exists(oldPath));
    QCOMPARE(catalogue.codeFiles().size(), 1);
}

void TestPersonalStore::editKeepsFlagImagesAndForeignFiles()
{
    Catalogue catalogue;
    catalogue.write(u"elsewhere/clock.txt"_s, "outside");
    const QByteArray foreign = catalogue.path(u"elsewhere/clock.txt"_s).toUtf8();
    // The fields are the flag 1, the name, the image count 2, that many image names and the path.
    // With two images the path is the sixth field, not the fourth as in a record without images.
    catalogue.writeIndex(
        "[Personal]\r\nNumber=1\r\nPersonal001=1|Clock|2|a.gif|b.gif|" + foreign + "|\r\n");
    PersonalStore store(catalogue.exeDir());
    store.load();
    QCOMPARE(store.readCode(0).text, u"outside"_s);

    QVERIFY(store.update(0, u"Clock 2"_s, std::nullopt).ok);
    // Only the name field differs. The path stays absolute as it was found, since a rename has no
    // reason to rewrite it.
    QCOMPARE(catalogue.hostRecord(1), "1|Clock 2|2|a.gif|b.gif|" + foreign + "|");

    // New code goes to the box's folder; the file it came from is left alone.
    QVERIFY(store.update(0, u"Clock 2"_s, u"inside"_s).ok);
    const QString path = catalogue.hostPath(1);
    QCOMPARE(QFileInfo(path).absolutePath(), catalogue.path(u"personal"_s));
    // The new path has to go in behind the images, with the count and both image names still in
    // front of it.
    QCOMPARE(RecordImageList(catalogue.exeDir(), EffectCategory::Personal, 1),
        (QList<QByteArray> { "2", "a.gif", "b.gif" }));
    QCOMPARE(Catalogue::readFile(catalogue.path(u"elsewhere/clock.txt"_s)), QByteArray("outside"));
}

void TestPersonalStore::removeDeletesOnlyItsOwnFile_data()
{
    QTest::addColumn<QString>("file"); // the removed effect's code file, under the root
    QTest::addColumn<QString>("recorded"); // how its record names it, under the root
    QTest::addColumn<bool>("shared"); // a second effect names the same file
    QTest::addColumn<bool>("removed");

    QTest::newRow("own file") << u"personal/007.htm"_s << u"personal/007.htm"_s << false << true;
    QTest::newRow("outside the folder")
        << u"mine/clock.txt"_s << u"mine/clock.txt"_s << false << false;
    // The recorded path begins with the personal folder but ends up in system. The test for "own
    // file" has to use the cleaned path, not its beginning.
    QTest::newRow("climbs out of the folder")
        << u"system/keep.htm"_s << u"personal/../system/keep.htm"_s << false << false;
    // Code files lie directly in the personal folder, so one in a folder below was not put there
    // by the box and stays.
    QTest::newRow("in a folder below")
        << u"personal/sub/x.htm"_s << u"personal/sub/x.htm"_s << false << false;
    QTest::newRow("still used by another effect")
        << u"personal/007.htm"_s << u"personal/007.htm"_s << true << false;
}

void TestPersonalStore::removeDeletesOnlyItsOwnFile()
{
    QFETCH(QString, file);
    QFETCH(QString, recorded);
    QFETCH(bool, shared);
    QFETCH(bool, removed);

    Catalogue catalogue;
    catalogue.write(file, "code");
    catalogue.write(u"personal/other.htm"_s, "other");
    const QByteArray path = catalogue.path(recorded).toUtf8();
    // In the shared row both records name the same file, so after the removal the second effect
    // still needs it.
    const QByteArray other = shared ? path : catalogue.path(u"personal/other.htm"_s).toUtf8();
    catalogue.writeIndex("[Personal]\r\nNumber=2\r\nPersonal001=0|Gone|0|" + path
        + "|\r\nPersonal002=0|Stays|0|" + other + "|\r\n");
    PersonalStore store(catalogue.exeDir());
    store.load();
    const auto result = store.remove(0);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(catalogue.hostNames(), QStringList { u"Stays"_s });
    QCOMPARE(QFile::exists(catalogue.path(file)), !removed);
    // In the shared row no record names this file, and it still stays: a removal touches no file
    // but that of the removed effect.
    QVERIFY(QFile::exists(catalogue.path(u"personal/other.htm"_s)));
    verifyConsistent(catalogue);
}

void TestPersonalStore::moveSwapsNeighbours()
{
    Catalogue catalogue;
    PersonalStore store(catalogue.exeDir());
    store.load();
    // Each effect's code is its own name, so reading the code after a move shows whether the
    // record took its file along.
    for (const QString &name : { u"A"_s, u"B"_s, u"C"_s })
        QVERIFY(store.add(name, name).ok);

    // The second argument is the step: row 2 with -1 goes to row 1, and A, B, C becomes A, C, B.
    // The result gives the new row, so the caller can keep the effect selected.
    auto result = store.move(2, -1);
    QVERIFY(result.ok);
    QCOMPARE(result.index, 1);
    QCOMPARE(catalogue.hostNames(), (QStringList { u"A"_s, u"C"_s, u"B"_s }));
    QCOMPARE(Catalogue::readFile(catalogue.hostPath(2)), QByteArray("C"));

    result = store.move(0, 1);
    QCOMPARE(result.index, 1);
    QCOMPARE(catalogue.hostNames(), (QStringList { u"C"_s, u"A"_s, u"B"_s }));

    // At either end nothing moves and nothing is written.
    const QByteArray before = catalogue.index();
    // A move past the end counts as done with the row unchanged, not as an error.
    QCOMPARE(store.move(0, -1).index, 0);
    QCOMPARE(store.move(2, 1).index, 2);
    QCOMPARE(catalogue.index(), before);
}

void TestPersonalStore::refusesNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << QString() << u"請輸入特效的名稱"_s;
    QTest::newRow("spaces only") << u"   "_s << u"請輸入特效的名稱"_s;
    QTest::newRow("bar") << u"a|b"_s << u"名稱不能含有「|」"_s;
    // 四 is A5 7C in Big5. The host splits a record at the byte 7C, so the name would break in the
    // middle of the character. The message names the character because the user sees no bar in it.
    QTest::newRow("四 ends in 0x7C")
        << u"四季"_s << u"「四」的 Big5 編碼含有「|」，名稱不能使用這個字"_s;
    QTest::newRow("育 ends in 0x7C") << u"教育"_s << u"「育」的 Big5 編碼含有「|」"_s;
    QTest::newRow("simplified character") << u"我们"_s << u"「们」無法以 Big5 編碼儲存"_s;
    // This character takes two UTF-16 units. The message has to show the whole pair, not half of
    // it.
    QTest::newRow("outside the BMP") << u"笑😀"_s << u"「😀」無法以 Big5 編碼儲存"_s;
    QTest::newRow("line break") << u"a\nb"_s << u"控制字元"_s;
    // 250 characters of two bytes each make 500 bytes in Big5, so the length that matters is that
    // of the encoded name, not the number of characters.
    QTest::newRow("too long for a record") << QString(250, u'名') << u"名稱太長"_s;
}

void TestPersonalStore::refusesNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);

    Catalogue catalogue;
    catalogue.writeIndex("[Personal]\r\nNumber=1\r\nPersonal001=0|A|0|/nowhere/a.htm|\r\n");
    const QByteArray before = catalogue.index();
    PersonalStore store(catalogue.exeDir());
    store.load();

    auto result = store.add(name, u"code"_s);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(message), qPrintable(result.message));
    // The same name has to be refused on this path too, and before the new code is written, or the
    // folder would not be empty below.
    result = store.update(0, name, u"code"_s);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(message), qPrintable(result.message));

    QCOMPARE(catalogue.index(), before);
    QCOMPARE(catalogue.codeFiles(), QStringList());
    QCOMPARE(store.effects()[0].name, u"A"_s);
}

void TestPersonalStore::acceptsNamesWithOtherSecondBytes()
{
    // 許 and 功 end in 0x5C and 0x5C: harmless in a record, unlike 0x7C.
    Catalogue catalogue;
    PersonalStore store(catalogue.exeDir());
    store.load();
    // The spaces inside the name are part of it and stay.
    const QString name = u"許功蓋 Aa 1"_s;
    QVERIFY(store.add(name, u"x"_s).ok);
    QCOMPARE(catalogue.hostNames(), QStringList { name });
}

void TestPersonalStore::storesUnderFolders_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message"); // empty when the folder works

    // A bar or line break in the data folder's own path is refused as well, although the paths
    // that the store writes for its new files are relative to that folder.
    QTest::newRow("bar") << u"a|b"_s << u"「|」"_s;
    QTest::newRow("line break") << u"a\nb"_s << u"控制字元"_s;
    // The path is the file system's bytes, not Big5: these are fine.
    QTest::newRow("四, whose Big5 code ends in 0x7C") << u"四月"_s << QString();
    QTest::newRow("not in Big5") << u"café"_s << QString();
}

void TestPersonalStore::storesUnderFolders()
{
    QFETCH(QString, folder);
    QFETCH(QString, message);

    Catalogue catalogue;
    const QString root = catalogue.path(folder) + u'/';
    // Only system is created here. The personal folder is left for the store to make at the first
    // add, and after a refused add it must not exist.
    QVERIFY(QDir().mkpath(root + u"system"_s));
    PersonalStore store { ExeDir(root) };
    store.load();
    const auto result = store.add(u"A"_s, u"code"_s);
    if (message.isEmpty()) {
        QVERIFY2(result.ok, qPrintable(result.message));
        // The record does not contain the data folder's name, so its characters never have to be
        // written in Big5.
        QCOMPARE(PersonalRecordPath(ExeDir(root), 1), QByteArray("personal/001.htm"));
        const QString path = resolvePersonalPath(ExeDir(root), PersonalRecordPath(ExeDir(root), 1));
        QCOMPARE(path, root + u"personal/001.htm"_s);
        QCOMPARE(Catalogue::readFile(path), QByteArray("code"));
        return;
    }
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(message), qPrintable(result.message));
    QVERIFY(!QFile::exists(root + u"system/personal.vrn"_s));
    QVERIFY(!QFile::exists(root + u"personal"_s));
}

void TestPersonalStore::keepsTheRestOfTheFile()
{
    Catalogue catalogue;
    // The whole record is 437 bytes: 12 before the filling, 420 of it and 5 after. It was already
    // in the file, so it must come through the save uncut.
    const QByteArray longRecord = "0|Long|0|/x/" + QByteArray(420, 'y') + ".htm|";
    const QByteArray other = bytes(u"別的"_s);
    // The text mixes what an edited file may hold: LF and a lone CR as line ends, no line end at
    // the very end, a section name with spaces and in lower case, and a Number in another section
    // that must stay 7.
    catalogue.writeIndex("; written by hand\n"
                         "[Other]\n"
                         "Number=7\n"
                         "Name="
        + other
        + "\n"
          "\n"
          "[ personal ]\n"
          "Comment = keep me\n"
          "number=1\n"
          "Personal001="
        + longRecord
        + "\n"
          "Personal0002=not an effect key\n"
          "just a line\n"
          "[Tail]\r"
          "k=\"quoted\"");
    PersonalStore store(catalogue.exeDir());
    store.load();
    QCOMPARE(store.count(), 1);
    QVERIFY(store.add(u"New"_s, u"x"_s).ok);

    // Other sections keep their lines and order. In the personal section the count comes first,
    // then the records, then the remaining lines in their old order. Personal0002 has four digits
    // and so is not the key of record 2. All line ends become CR LF.
    const QByteArray expected = "; written by hand\r\n"
                                "[Other]\r\n"
                                "Number=7\r\n"
                                "Name="
        + other
        + "\r\n"
          "\r\n"
          "[ personal ]\r\n"
          "Number=2\r\n"
          "Personal001="
        + longRecord
        + "\r\n"
          "Personal002=0|New|0|personal/001.htm|\r\n"
          "Comment = keep me\r\n"
          "Personal0002=not an effect key\r\n"
          "just a line\r\n"
          "[Tail]\r\n"
          "k=\"quoted\"\r\n";
    QCOMPARE(catalogue.index(), expected);
}

void TestPersonalStore::damagedIndexListedAsTheHostListsIt_data()
{
    QTest::addColumn<QByteArray>("section"); // the [Personal] section's lines, LF-separated
    QTest::addColumn<QStringList>("listed"); // what the box lists, "" for a blank row
    QTest::addColumn<QStringList>("saved"); // the host's list after one effect is added

    // The count of 3 gives three rows with the middle one blank. The save drops the blank row, so
    // C moves from 3 to 2 and the new effect becomes 3.
    QTest::newRow("gap in the numbers")
        << QByteArray("Number=3\nPersonal001=0|A|0|/a|\nPersonal003=0|C|0|/c|")
        << QStringList { u"A"_s, {}, u"C"_s } << QStringList { u"A"_s, u"C"_s, u"New"_s };
    // Two records under a count of 5 leave three blank rows. The new effect follows B as number 3,
    // not the blank rows as number 6.
    QTest::newRow("count larger than the keys")
        << QByteArray("Number=5\nPersonal001=0|A|0|/a|\nPersonal002=0|B|0|/b|")
        << QStringList { u"A"_s, u"B"_s, {}, {}, {} } << QStringList { u"A"_s, u"B"_s, u"New"_s };
    // An empty value and a key without an equals sign both give a blank row, and both are gone
    // after the save.
    QTest::newRow("empty values and a key without =")
        << QByteArray("Number=3\nPersonal001=\nPersonal002\nPersonal003=0|C|0|/c|")
        << QStringList { {}, {}, u"C"_s } << QStringList { u"C"_s, u"New"_s };
    QTest::newRow("duplicate key, the first wins")
        << QByteArray("Number=1\nPersonal001=0|First|0|/a|\nPERSONAL001=0|Second|0|/b|")
        << QStringList { u"First"_s } << QStringList { u"First"_s, u"New"_s };
    // The host does not list a record past the count. The new effect takes the key Personal002,
    // and raising the count to 2 must not bring Hidden back.
    QTest::newRow("stale key beyond the count")
        << QByteArray("Number=1\nPersonal001=0|A|0|/a|\nPersonal002=0|Hidden|0|/h|")
        << QStringList { u"A"_s } << QStringList { u"A"_s, u"New"_s };
    QTest::newRow("count in hexadecimal")
        << QByteArray("Number=0x2\nPersonal001=0|A|0|/a|\nPersonal002=0|B|0|/b|")
        << QStringList { u"A"_s, u"B"_s } << QStringList { u"A"_s, u"B"_s, u"New"_s };
    // A count below zero lists nothing, even with a record present. The next save starts at 1 with
    // the new effect, and A does not return.
    QTest::newRow("negative count") << QByteArray("Number=-1\nPersonal001=0|A|0|/a|")
                                    << QStringList {} << QStringList { u"New"_s };
    QTest::newRow("no count") << QByteArray("Personal001=0|A|0|/a|") << QStringList {}
                              << QStringList { u"New"_s };
    // With too few fields to take it apart, the whole value is listed as the name.
    QTest::newRow("record without bars")
        << QByteArray("Number=1\nPersonal001=0|Clock") << QStringList { u"0|Clock"_s }
        << QStringList { u"0|Clock"_s, u"New"_s };
}

void TestPersonalStore::damagedIndexListedAsTheHostListsIt()
{
    QFETCH(QByteArray, section);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, saved);

    Catalogue catalogue;
    // Each row gets a second section of the same name with a count of 9, which would change the
    // list if it were read.
    catalogue.writeIndex("[Personal]\n" + section + "\n[Personal]\nNumber=9\n");
    const QStringList host = catalogue.hostNames();
    PersonalStore store(catalogue.exeDir());
    store.load();
    QStringList names;
    for (const auto &effect : store.effects())
        names.append(effect.name);
    QCOMPARE(names, listed);
    // The box is also compared with the host's own listing, so the two cannot drift apart while
    // the expected names still match one of them.
    QCOMPARE(names, host);

    QVERIFY(store.add(u"New"_s, u"x"_s).ok);
    QCOMPARE(catalogue.hostNames(), saved);
    QCOMPARE(store.count(), int(saved.size()));
    verifyConsistent(catalogue);
    // The second section of the same name is never read, and stays as it was.
    QVERIFY(catalogue.index().endsWith("[Personal]\r\nNumber=9\r\n"));
}

void TestPersonalStore::failedWriteKeepsEverything_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("codeSize");

    // The limit lies below the new index's size (and the new code's, in the first row).
    QTest::newRow("new code cannot be written") << u"add"_s << 100000;
    // Ten bytes of code fit under the limit and the index does not. The code file has been written
    // by then and has to be removed again.
    QTest::newRow("index cannot be written after the code") << u"add"_s << 10;
    QTest::newRow("edit") << u"edit"_s << 10;
    QTest::newRow("delete") << u"delete"_s << 0;
}

void TestPersonalStore::failedWriteKeepsEverything()
{
    QFETCH(QString, change);
    QFETCH(int, codeSize);

    Catalogue catalogue;
    catalogue.write(u"personal/001.htm"_s, "old code");
    const QByteArray path = catalogue.path(u"personal/001.htm"_s).toUtf8();
    // This line takes 205 bytes and survives each change, so even the shorter index after a delete
    // is over that row's limit of 100.
    const QByteArray padding = "Note=" + QByteArray(200, 'n');
    catalogue.writeIndex(
        "[Personal]\r\nNumber=1\r\nPersonal001=0|Old|0|" + path + "|\r\n" + padding + "\r\n");
    const QByteArray before = catalogue.index();
    PersonalStore store(catalogue.exeDir());
    store.load();

    // Declared outside the block so that the result outlives the limit. The checks, and the output
    // they may write, run with the old limit back in place.
    personalbox::StoreResult result;
    {
        // An add makes the index longer, so its old size is limit enough. A delete makes it
        // shorter and needs a smaller one.
        const FileSizeLimit limit(rlim_t(change == u"delete"_s ? 100 : before.size()));
        const QString code(codeSize, u'x');
        if (change == u"add"_s)
            result = store.add(u"A rather long name for the new effect"_s, code);
        else if (change == u"edit"_s)
            result = store.update(0, u"A rather long name for the old effect"_s, code);
        else
            result = store.remove(0);
    }
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(u"無法寫入"_s), qPrintable(result.message));
    QCOMPARE(catalogue.index(), before);
    // Hidden files are included, so a temporary file or a lock left beside the index would be
    // found.
    QCOMPARE(QDir(catalogue.path(u"system"_s)).entryList(QDir::Files | QDir::Hidden),
        QStringList { u"personal.vrn"_s });
    QCOMPARE(catalogue.codeFiles(), QStringList { u"001.htm"_s });
    QCOMPARE(Catalogue::readFile(QString::fromUtf8(path)), QByteArray("old code"));
    QCOMPARE(store.count(), 1);
    // The list in memory has to go back as well. Otherwise the box would show a change that is not
    // on disk, and the next save would write it.
    QCOMPARE(store.effects()[0].name, u"Old"_s);
}

void TestPersonalStore::unreadableIndexIsNeverReplaced()
{
    Catalogue catalogue;
    // A folder cannot be read as a file even by root, whom missing permissions would not stop.
    QVERIFY(QDir().mkpath(catalogue.indexPath())); // a folder where the file should be
    PersonalStore store(catalogue.exeDir());
    store.load();
    const auto result = store.add(u"A"_s, u"x"_s);
    QVERIFY(!result.ok);
    QVERIFY(QFileInfo(catalogue.indexPath()).isDir());
    // The index is read before any code is written, so the refusal leaves no file behind.
    QCOMPARE(catalogue.codeFiles(), QStringList());
}

void TestPersonalStore::readsCodeWithLineEndsAndMissingFiles()
{
    Catalogue catalogue;
    // The three kinds of line end, CR LF, a lone CR and a lone LF, each become one line feed. The
    // CR LF must not turn into two.
    catalogue.write(u"personal/001.htm"_s, "a\r\nb\rc\n" + bytes(u"四"_s));
    // The count is 3 but there are two records, so row 2 is blank and has no path to open.
    catalogue.writeIndex("[Personal]\r\nNumber=3\r\nPersonal001=0|A|0|"
        + catalogue.path(u"personal/001.htm"_s).toUtf8()
        + "|\r\nPersonal002=0|B|0|/no/such/file.htm|\r\n");
    PersonalStore store(catalogue.exeDir());
    store.load();
    QCOMPARE(store.readCode(0).text, u"a\nb\nc\n四"_s);
    QVERIFY(store.readCode(0).found);
    const auto missing = store.readCode(1);
    // A missing file is reported with its path, so that it cannot be mistaken for an effect whose
    // code is empty.
    QVERIFY(!missing.found);
    QVERIFY(missing.message.contains(u"/no/such/file.htm"_s));
    QVERIFY(!store.readCode(2).found);
}

void TestPersonalStore::utf8CodeFiles()
{
    // Written in UTF-8 when the user chose it; read back, and carried in a pack, as written.
    Catalogue catalogue;
    settings::UserSettings().setPageEncoding(charset::PageEncoding::Utf8);
    PersonalStore store(catalogue.exeDir());
    store.load();
    const QString code = u"<p>中文 😀</p>\n"_s;
    QVERIFY(store.add(u"笑臉"_s, code).ok);
    // The file begins with the byte order mark EF BB BF, by which a reader can tell it from Big5,
    // and still has CR LF at the end. The emoji, which Big5 cannot hold, takes four bytes.
    QCOMPARE(Catalogue::readFile(catalogue.hostPath(1)),
        QByteArray("\xEF\xBB\xBF<p>\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80</p>\r\n"));
    QCOMPARE(store.readCode(0).text, code);

    const QString pack = catalogue.path(u"pack.zip"_s);
    QVERIFY(personalbox::exportPersonalEffects(store, pack).error.isEmpty());
    Catalogue other; // a machine of its own, where the user chose UTF-8 too
    settings::UserSettings().setPageEncoding(charset::PageEncoding::Utf8);
    PersonalStore target(other.exeDir());
    target.load();
    const auto summary
        = personalbox::importPersonalEffects(target, pack, [](const QString &) { return false; });
    QCOMPARE(summary.added, 1);
    // The text has passed through two files and the pack by now. A conversion to Big5 on the way
    // would have lost the emoji.
    QCOMPARE(target.readCode(0).text, code);
}

QTEST_GUILESS_MAIN(TestPersonalStore)
#include "tst_personalstore.moc"
