/*
 * Checks where a program keeps its catalogue, user data and previews, how names match on a disk
 * that tells upper and lower case apart, and how paths in personal records are resolved and
 * written. Every test works inside one temporary folder that init() empties and points HOME and
 * the XDG variables at, so no result depends on the real user's folders or on an earlier test.
 * Expected paths are built by joining strings to m_root, which makes trailing slashes part of what
 * is compared. Tests that take away write permission or change the working folder restore it
 * before their checks, because a failed check returns at once.
 */
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include "folders/folders.h"
#include "folders/makefolder.h"
#include "folders/nocase.h"
#include "folders/personalpath.h"

using namespace Qt::Literals::StringLiterals;
using vantelle::ExeDir;
using vantelle::Folders;

// Qt Test finds the tests through the private slots and runs each function that has a _data
// partner once per row, with init() before every row.
class TestFolders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void decide_data();
    void decide();
    void userFoldersFollowTheEnvironment_data();
    void userFoldersFollowTheEnvironment();
    void travelOnThePanel();
    void personalIndexCreatedOnce();
    void folderErrorsNameFolderAndReason();
    void matchTable_data();
    void matchTable();
    void findOnDisk_data();
    void findOnDisk();
    void personalPaths_data();
    void personalPaths();
    void recordPathsRelativeToTheDataRoot();

private:
    void touch(const QString &relative, const QByteArray &bytes = "x");
    // A single folder for the life of the test object, deleted with it; init() clears its content
    // between tests.
    QTemporaryDir m_dir;
    QString m_root; // with a trailing '/'
};

// Runs before each test and each data row. A failed check here keeps that test from running on a
// half-prepared folder.
void TestFolders::init()
{
    QVERIFY(m_dir.isValid());
    // Removing the folder itself and making it again under the same path clears out marker files,
    // blockers and indexes left by the row before.
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.path()));
    m_root = m_dir.path() + u'/';
    // Set afresh every time because userFoldersFollowTheEnvironment() unsets or overwrites the XDG
    // variables for the whole process.
    qputenv("HOME", QFile::encodeName(m_root + u"home"_s));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_root + u"data"_s));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root + u"cache"_s));
}

// Makes the missing parent folders and replaces any earlier content, which
// personalIndexCreatedOnce() uses to swap the index. The file is closed when the function returns,
// so callers can read the bytes straight away. A failed check leaves only this helper; the calling
// test goes on with the failure recorded.
void TestFolders::touch(const QString &relative, const QByteArray &bytes)
{
    const QString path = m_root + relative;
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

// Either condition alone, a folder that cannot be written or the marker file, is enough for the
// installed mode; only a writable folder without the marker is portable.
void TestFolders::decide_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("marker");
    QTest::addColumn<bool>("installed");

    QTest::newRow("writable folder: portable") << false << false << false;
    QTest::newRow("read-only folder: installed") << true << false << true;
    QTest::newRow("install marker in a writable folder: installed") << false << true << true;
}

void TestFolders::decide()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, marker);
    QFETCH(bool, installed);
    // Permission bits do not hold root back, so the read-only row would be decided as writable.
    if (readOnly && geteuid() == 0)
        QSKIP("root writes into read-only folders; the install tree check runs as a user");

    const QString program = m_root + u"program/"_s;
    // The images folder and the marker have to exist before write permission goes, since nothing
    // can be created in the folder afterwards.
    QVERIFY(QDir().mkpath(program + u"images"_s));
    if (marker)
        touch(u"program/vantelle.installed"_s);
    // Execute permission stays because without it the folder's entries could not be reached at
    // all.
    if (readOnly)
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    const Folders folders = Folders::decide(program);
    // Given back before the first comparison: a failing one returns from the test, and init()
    // could not then empty a folder that is still read-only.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The catalogue and its images stay in the program folder in both modes; only the user's side
    // moves.
    QCOMPARE(folders.catalogue().path(), program);
    QCOMPARE(folders.imagesFolder(), program + u"images/"_s);
    if (!installed) {
        QCOMPARE(folders.mode(), Folders::Mode::Portable);
        QCOMPARE(folders.userData().path(), program);
        QCOMPARE(folders.previewFolder(), program + u"images/"_s);
        QCOMPARE(folders.personalIndexPath(), program + u"system/personal.vrn"_s);
        // In portable mode the preview is written into the images folder itself, so the page finds
        // its pictures beside it and none need copying.
        QVERIFY(!folders.previewNeedsImages());
        return;
    }
    QCOMPARE(folders.mode(), Folders::Mode::Installed);
    // The data root is XDG_DATA_HOME from init() plus "vantelle/", and the cache below follows
    // XDG_CACHE_HOME in the same way.
    QCOMPARE(folders.userData().path(), m_root + u"data/vantelle/"_s);
    QCOMPARE(folders.personalIndexPath(), m_root + u"data/vantelle/system/personal.vrn"_s);
    QCOMPARE(folders.personalCodeFolder(), m_root + u"data/vantelle/personal/"_s);
    QCOMPARE(folders.previewFolder(), m_root + u"cache/vantelle/preview/"_s);
    QVERIFY(folders.previewNeedsImages());
}

void TestFolders::userFoldersFollowTheEnvironment_data()
{
    // "@" keeps the absolute paths set by init(); other text is put into both variables as it
    // stands.
    QTest::addColumn<QByteArray>("xdg"); // both variables; "-" unset
    QTest::addColumn<bool>("used");
    QTest::newRow("XDG folders set") << QByteArray("@") << true;
    QTest::newRow("unset: defaults under HOME") << QByteArray("-") << false;
    // The XDG base directory rules accept absolute paths only, so "rel/dir" must give the same
    // folders as an unset variable.
    QTest::newRow("relative: ignored") << QByteArray("rel/dir") << false;
}

void TestFolders::userFoldersFollowTheEnvironment()
{
    QFETCH(QByteArray, xdg);
    QFETCH(bool, used);
    const bool xdgSet = used;
    if (xdg == "-") {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CACHE_HOME");
    } else if (xdg != "@") {
        qputenv("XDG_DATA_HOME", xdg);
        qputenv("XDG_CACHE_HOME", xdg);
    }
    // The marker forces the installed mode without touching permissions, so these rows also run as
    // root.
    touch(u"program/vantelle.installed"_s);
    const Folders folders = Folders::decide(m_root + u"program"_s);
    // Without a usable variable the expected roots are .local/share and .cache under the HOME that
    // init() set, for example <root>/home/.local/share/vantelle/.
    const QString data = xdgSet ? m_root + u"data/"_s : m_root + u"home/.local/share/"_s;
    const QString cache = xdgSet ? m_root + u"cache/"_s : m_root + u"home/.cache/"_s;
    QCOMPARE(folders.userData().path(), data + u"vantelle/"_s);
    QCOMPARE(folders.previewFolder(), cache + u"vantelle/preview/"_s);
}

void TestFolders::travelOnThePanel()
{
    // A plain QObject is enough to carry the folders, so no widget and no GUI application is
    // needed.
    QObject panel;
    QVERIFY(!Folders::attachedTo(&panel));
    // The data and cache paths go in without a final slash and must come back with one: "data/v"
    // is read as "data/v/".
    const Folders sent = Folders::installed(
        ExeDir(m_root + u"lib/"_s), m_root + u"data/v"_s, m_root + u"cache/p"_s);
    sent.attachTo(&panel);
    const std::optional<Folders> got = Folders::attachedTo(&panel);
    QVERIFY(got);
    QCOMPARE(got->mode(), Folders::Mode::Installed);
    QCOMPARE(got->catalogue().path(), m_root + u"lib/"_s);
    QCOMPARE(got->userData().path(), m_root + u"data/v/"_s);
    QCOMPARE(got->previewFolder(), m_root + u"cache/p/"_s);
}

// An empty string from preparePersonalIndex() means success. The first call starts from an empty
// root, so it has to create the system folder as well as the index.
void TestFolders::personalIndexCreatedOnce()
{
    const Folders folders
        = Folders::installed(ExeDir(m_root + u"lib/"_s), m_root + u"data/"_s, m_root + u"c/"_s);
    QCOMPARE(folders.preparePersonalIndex(), QString());
    QFile index(folders.personalIndexPath());
    QVERIFY(index.open(QIODevice::ReadOnly));
    QCOMPARE(index.readAll(), QByteArray("[Personal]\r\nNumber=0\r\n"));
    // Closed so that the same QFile can be opened again below and read the rewritten content from
    // its start.
    index.close();

    // The user's effects are never replaced.
    touch(u"data/system/personal.vrn"_s, "[Personal]\r\nNumber=1\r\nPersonal001=0|A|0|a|\r\n");
    QCOMPARE(folders.preparePersonalIndex(), QString());
    QVERIFY(index.open(QIODevice::ReadOnly));
    QVERIFY(index.readAll().contains("Number=1"));
}

void TestFolders::folderErrorsNameFolderAndReason()
{
    // An ordinary file stands where a parent folder is needed, which makes folder creation fail
    // for root too.
    touch(u"blocker"_s);
    const QString blocked = m_root + u"blocker/preview"_s;
    QString message = vantelle::makeFolder(blocked);
    QVERIFY2(message.contains(blocked), qPrintable(message));
    QVERIFY2(message.contains(u"不是資料夾"_s), qPrintable(message));

    // The data root itself is the blocking file, so the failure must come up through
    // preparePersonalIndex() with the system folder named in it.
    const Folders folders
        = Folders::installed(ExeDir(m_root + u"lib/"_s), m_root + u"blocker/"_s, m_root + u"c/"_s);
    message = folders.preparePersonalIndex();
    QVERIFY2(message.contains(m_root + u"blocker/system"_s), qPrintable(message));

    // Missing parents are created along the way, and success is again an empty string.
    QCOMPARE(vantelle::makeFolder(m_root + u"new/deep/folder"_s), QString());
    QVERIFY(QFileInfo(m_root + u"new/deep/folder"_s).isDir());

    // Placed after the checks that work for every user, because the skip ends the function.
    if (geteuid() == 0)
        QSKIP("root may create folders anywhere");
    QVERIFY(QDir().mkpath(m_root + u"locked"_s));
    QVERIFY(QFile::setPermissions(m_root + u"locked"_s, QFile::ReadOwner | QFile::ExeOwner));
    message = vantelle::makeFolder(m_root + u"locked/inner"_s);
    // Write permission returns before the checks, so a failure does not leave a locked folder
    // behind.
    QFile::setPermissions(
        m_root + u"locked"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(message.contains(m_root + u"locked/inner"_s), qPrintable(message));
    QVERIFY2(message.contains(u"權限不足"_s), qPrintable(message));
}

// An empty match means that no single entry can be chosen. An exact name wins even beside other
// spellings; without one, a differing spelling counts only if it is the sole candidate.
void TestFolders::matchTable_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("match");

    QTest::newRow("none") << QStringList { u"002.bos"_s } << u"001.bos"_s << QString();
    QTest::newRow("exact") << QStringList { u"001.bos"_s } << u"001.bos"_s << u"001.bos"_s;
    QTest::newRow("one in another case")
        << QStringList { u"a.htm"_s, u"001.BOS"_s } << u"001.bos"_s << u"001.BOS"_s;
    // Both entries equal "slide1.png" apart from case and neither is exact, so the answer is empty
    // instead of an arbitrary pick.
    QTest::newRow("several in other cases")
        << QStringList { u"Slide1.PNG"_s, u"SLIDE1.png"_s } << u"slide1.png"_s << QString();
    QTest::newRow("exact among several")
        << QStringList { u"MENU"_s, u"Menu"_s, u"menu"_s } << u"Menu"_s << u"Menu"_s;
}

void TestFolders::matchTable()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, name);
    QFETCH(QString, match);
    QCOMPARE(vantelle::matchNoCase(entries, name), match);
}

// Unlike matchTable(), these rows go through real files, and a search that finds nothing returns
// the wanted path unchanged, not an empty string.
void TestFolders::findOnDisk_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("found");

    // Each part of the path is matched on its own: "Menu" finds menu, then "001.bos" finds 001.BOS
    // inside it.
    QTest::newRow("folder and file from Windows")
        << QStringList { u"menu/001.BOS"_s } << u"Menu/001.bos"_s << u"menu/001.BOS"_s;
    QTest::newRow("image") << QStringList { u"images/Slide1.PNG"_s } << u"images/slide1.png"_s
                           << u"images/Slide1.PNG"_s;
    QTest::newRow("plug-in") << QStringList { u"system/SlideShow.VRN"_s }
                             << u"system/slideshow.vrn"_s << u"system/SlideShow.VRN"_s;
    // Needs a file system that tells case apart, as both files must exist side by side for the
    // name to be ambiguous.
    QTest::newRow("several: as written") << QStringList { u"images/a.png"_s, u"images/A.png"_s }
                                         << u"images/a.PNG"_s << u"images/a.PNG"_s;
    QTest::newRow("none: as written")
        << QStringList { u"images/b.png"_s } << u"images/c.png"_s << u"images/c.png"_s;
}

void TestFolders::findOnDisk()
{
    QFETCH(QStringList, files);
    QFETCH(QString, wanted);
    QFETCH(QString, found);
    for (const QString &file : files)
        touch(file);
    QCOMPARE(vantelle::findNoCase(m_root, wanted), m_root + found);
}

void TestFolders::personalPaths_data()
{
    QTest::addColumn<QStringList>("files"); // under the test folder
    QTest::addColumn<QString>("recordPath"); // "@/" stands for the test folder
    QTest::addColumn<QString>("resolved"); // the same

    const QStringList mine { u"data/personal/001.htm"_s };
    QTest::newRow("relative: under the data root")
        << mine << u"personal/001.htm"_s << u"@/data/personal/001.htm"_s;
    QTest::newRow("relative, other case")
        << mine << u"Personal/001.HTM"_s << u"@/data/personal/001.htm"_s;
    QTest::newRow("absolute, present")
        << QStringList { u"elsewhere/x.htm"_s } << u"@/elsewhere/x.htm"_s << u"@/elsewhere/x.htm"_s;
    // The recorded file is gone, but the part from "personal/" on exists under the data root, so
    // that file is used.
    QTest::newRow("absolute into a personal folder that moved")
        << mine << u"@/old/Vantelle/personal/001.htm"_s << u"@/data/personal/001.htm"_s;
    // With no personal folder in the path there is nothing to look up under the data root,
    // although a 001.htm exists there.
    QTest::newRow("absolute elsewhere, missing: as written")
        << mine << u"@/old/notes/001.htm"_s << u"@/old/notes/001.htm"_s;
    QTest::newRow("Windows drive and backslashes")
        << mine << u"D:\\web\\personal\\001.htm"_s << u"@/data/personal/001.htm"_s;
    QTest::newRow("Windows path, other case")
        << mine << u"C:\\Program Files\\Vantelle\\PERSONAL\\001.HTM"_s
        << u"@/data/personal/001.htm"_s;
    // When the lookup fails, the record comes back untouched, backslashes included.
    QTest::newRow("Windows path, no such file: as written")
        << mine << u"D:\\web\\personal\\009.htm"_s << u"D:\\web\\personal\\009.htm"_s;
    QTest::newRow("empty") << mine << QString() << QString();
}

void TestFolders::personalPaths()
{
    QFETCH(QStringList, files);
    QFETCH(QString, recordPath);
    QFETCH(QString, resolved);
    for (const QString &file : files)
        touch(file);
    // m_root ends in a slash, so it replaces both characters of "@/".
    recordPath.replace(u"@/"_s, m_root);
    resolved.replace(u"@/"_s, m_root);
    // A relative path is never taken from the working folder.
    const QString before = QDir::currentPath();
    QDir::setCurrent(m_root);
    const QString got
        = vantelle::resolvePersonalPath(ExeDir(m_root + u"data/"_s), QFile::encodeName(recordPath));
    // The working folder belongs to the whole process and init() deletes this one, so it is left
    // before the comparison can return.
    QDir::setCurrent(before);
    QCOMPARE(got, resolved);
}

void TestFolders::recordPathsRelativeToTheDataRoot()
{
    const ExeDir data(m_root + u"data/"_s);
    QCOMPARE(vantelle::personalRecordPath(data, m_root + u"data/personal/004.htm"_s),
        QByteArray("personal/004.htm"));
    // "database/" begins with the letters of "data" but lies outside "data/". Only a comparison
    // that includes the slash tells them apart, and an outside path is kept whole.
    const QString outside = m_root + u"database/personal/004.htm"_s;
    QCOMPARE(vantelle::personalRecordPath(data, outside), QFile::encodeName(outside));
}

QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
