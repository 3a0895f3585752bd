// Personal effects packs: export from one box, import into another.
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

#include "catalogue.h"
#include "fakeprompter.h"
#include "personalarchive.h"
#include "personalboxform.h"
#include "personalstore.h"

using namespace Qt::Literals::StringLiterals;
using namespace vantelle;
using namespace vantelle::personalbox;

namespace {

// A zip written entry by entry, for packs made elsewhere.
bool writeZip(const QString &path, const QList<std::pair<QByteArray, QByteArray>> &entries)
{
    archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    // From here on ok gathers the outcome. Once it is false, the && chains below skip further
    // writing, while the loop still frees the entries it makes.
    bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const auto &[name, bytes] : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, bytes.size());
        // archive_write_data returns the number of bytes taken, so a short write counts as a
        // failure just like an error code.
        ok = ok && archive_write_header(a, entry) == ARCHIVE_OK
            && archive_write_data(a, bytes.constData(), size_t(bytes.size())) == bytes.size();
        archive_entry_free(entry);
    }
    // Closing writes the zip's central directory, without which the file is no usable archive, so
    // its result counts too. After an earlier failure the close is skipped, and archive_write_free
    // still releases the handle.
    ok = ok && archive_write_close(a) == ARCHIVE_OK;
    archive_write_free(a);
    return ok;
}

// The names as the store holds them in memory, whereas hostNames() reads them back from disk.
QStringList names(const PersonalStore &store)
{
    QStringList list;
    for (const PersonalEffect &effect : store.effects())
        list.append(effect.name);
    return list;
}

} // namespace

// The first four tests call the store and the import and export functions directly; the last one
// goes through the form's buttons. Results are mostly checked with the host's own readers, so an
// import counts as good when the host can list and open it.
class TestPersonalArchive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripAddsAfterTheExisting();
    void sameNameAsksBeforeReplacing_data();
    void sameNameAsksBeforeReplacing();
    void packsMadeElsewhere_data();
    void packsMadeElsewhere();
    void notAPack_data();
    void notAPack();
    void boxAsksBeforeReplacingAFile();
};

void TestPersonalArchive::roundTripAddsAfterTheExisting()
{
    Catalogue from;
    PersonalStore source(from.exeDir());
    source.load();
    QVERIFY(source.add(u"時鐘"_s, u"<b>tick</b>\n"_s).ok);
    // The third argument is a record with x in its name and path fields. In the record read back
    // below those two have become Slides and personal/003.htm, while 2|a.png|b.png has survived
    // export and import.
    QVERIFY(source.add(u"Slides"_s, u"<img src=a.png>"_s, "0|x|2|a.png|b.png|x|").ok);
    const QString pack = from.path(u"mine.zip"_s);
    const ExportSummary exported = exportPersonalEffects(source, pack);
    QVERIFY2(exported.error.isEmpty(), qPrintable(exported.error));
    QCOMPARE(exported.written, 2);

    Catalogue to;
    PersonalStore target(to.exeDir());
    target.load();
    // One effect already present pushes the imported ones to numbers 2 and 3, which is why the
    // checks below use hostPath(2) and hostRecord(3).
    QVERIFY(target.add(u"Mine already"_s, u"old"_s).ok);
    // The lambda's comma expression counts the call and then agrees, so a needless question shows
    // up here even though it would not stop the import.
    int asked = 0;
    const ImportSummary imported
        = importPersonalEffects(target, pack, [&](const QString &) { return ++asked, true; });
    QVERIFY2(imported.error.isEmpty(), qPrintable(imported.error));
    QCOMPARE(imported.added, 2);
    QCOMPARE(asked, 0);
    QCOMPARE(to.hostNames(), (QStringList { u"Mine already"_s, u"時鐘"_s, u"Slides"_s }));
    // The code was added with a bare \n; the stored file has \r\n.
    QCOMPARE(Catalogue::readFile(to.hostPath(2)), QByteArray("<b>tick</b>\r\n"));
    // The image list comes along; the code file is the target's own, named relatively.
    QCOMPARE(to.hostRecord(3), QByteArray("0|Slides|2|a.png|b.png|personal/003.htm|"));
    QCOMPARE(Catalogue::readFile(to.hostPath(3)), QByteArray("<img src=a.png>"));

    // The same pack again changes nothing and asks nothing.
    const QByteArray index = to.index();
    const ImportSummary again
        = importPersonalEffects(target, pack, [&](const QString &) { return ++asked, true; });
    QCOMPARE(again.unchanged, 2);
    QCOMPARE(again.added + again.replaced, 0);
    QCOMPARE(asked, 0);
    // Comparing the bytes also rules out a rewrite that keeps the names but alters the order or a
    // record.
    QCOMPARE(to.index(), index);
}

void TestPersonalArchive::sameNameAsksBeforeReplacing_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("listed");
    // With "yes" the single A stays single; with "no" the list holds two effects called A, so
    // names need not be unique.
    QTest::newRow("yes: replaced") << true << QStringList { u"A"_s };
    QTest::newRow("no: added as another") << false << QStringList { u"A"_s, u"A"_s };
}

void TestPersonalArchive::sameNameAsksBeforeReplacing()
{
    QFETCH(bool, replace);
    QFETCH(QStringList, listed);

    Catalogue catalogue;
    const QString pack = catalogue.path(u"pack.zip"_s);
    QVERIFY(writeZip(pack,
        { { "personal.vrn", "[Personal]\r\nNumber=1\r\nPersonal001=0|A|0|personal/001.htm|\r\n" },
            { "personal/001.htm", "new code" } }));
    PersonalStore store(catalogue.exeDir());
    store.load();
    // Same name as in the pack but different code. In the round trip above, where the code is
    // equal too, the second import counts the effects as unchanged and asks nothing.
    QVERIFY(store.add(u"A"_s, u"old code"_s).ok);
    QStringList asked;
    const ImportSummary summary = importPersonalEffects(store, pack, [&](const QString &name) {
        asked.append(name);
        return replace;
    });
    QCOMPARE(asked, QStringList { u"A"_s });
    QCOMPARE(summary.replaced, replace ? 1 : 0);
    QCOMPARE(summary.added, replace ? 0 : 1);
    QCOMPARE(catalogue.hostNames(), listed);
    // Number 1 is the effect that was there first. It holds the pack's code after a "yes" and
    // keeps its own after a "no", the newcomer then being number 2.
    QCOMPARE(Catalogue::readFile(catalogue.hostPath(1)),
        replace ? QByteArray("new code") : QByteArray("old code"));
}

// recordPath is what the pack's index says and entryName what the zip calls the file. The import
// has to bring the two together although drive, slashes, letter case or a leading ./ differ.
void TestPersonalArchive::packsMadeElsewhere_data()
{
    QTest::addColumn<QByteArray>("recordPath");
    QTest::addColumn<QByteArray>("entryName");
    QTest::newRow("Windows path") << QByteArray("D:\\web\\personal\\007.htm")
                                  << QByteArray("personal/007.htm");
    QTest::newRow("other case") << QByteArray("Personal/007.HTM") << QByteArray("personal/007.htm");
    QTest::newRow("dot slash") << QByteArray("personal/007.htm")
                               << QByteArray("./personal/007.htm");
    // A name that climbs out is only a name inside the pack: nothing is written by it.
    QTest::newRow("climbing name") << QByteArray("../../007.htm") << QByteArray("../../007.htm");
}

void TestPersonalArchive::packsMadeElsewhere()
{
    QFETCH(QByteArray, recordPath);
    QFETCH(QByteArray, entryName);

    Catalogue catalogue;
    // Two folders deep, so that ../../007.htm taken from the pack's own folder would land at the
    // fixture's root, where the last checks look for it.
    const QString pack = catalogue.path(u"deep/er/pack.zip"_s);
    QVERIFY(QDir().mkpath(catalogue.path(u"deep/er"_s)));
    QVERIFY(writeZip(pack,
        { { "personal.vrn", "[Personal]\r\nNumber=1\r\nPersonal001=0|E|0|" + recordPath + "|\r\n" },
            { entryName, "the code" } }));
    PersonalStore store(catalogue.exeDir());
    store.load();
    const ImportSummary summary
        = importPersonalEffects(store, pack, [](const QString &) { return true; });
    // Effects that could not be imported are listed in failed, apart from the summary's error for
    // the pack as a whole; joining them puts the reasons in the test output.
    QVERIFY2(summary.failed.isEmpty(), qPrintable(summary.failed.join(u'\n')));
    QCOMPARE(summary.added, 1);
    // The effect becomes number 1 here, so its path is personal/001.htm whatever number or folder
    // the pack gave it.
    QCOMPARE(catalogue.hostRecord(1), QByteArray("0|E|0|personal/001.htm|"));
    QCOMPARE(Catalogue::readFile(catalogue.hostPath(1)), QByteArray("the code"));
    QVERIFY(!QFile::exists(catalogue.path(u"007.htm"_s)));
    QVERIFY(!QFile::exists(catalogue.path(u"deep/007.htm"_s)));
}

// One row fails at opening the file, the other opens as a zip but has no index inside; the
// messages must tell the two apart.
void TestPersonalArchive::notAPack_data()
{
    QTest::addColumn<bool>("zip");
    QTest::addColumn<QString>("message");
    QTest::newRow("no archive") << false << u"無法開啟特效包"_s;
    QTest::newRow("zip without an index") << true << u"沒有 personal.vrn"_s;
}

void TestPersonalArchive::notAPack()
{
    QFETCH(bool, zip);
    QFETCH(QString, message);

    Catalogue catalogue;
    const QString pack = catalogue.path(u"pack.zip"_s);
    if (zip)
        QVERIFY(writeZip(pack, { { "readme.txt", "hello" } }));
    else
        catalogue.write(u"pack.zip"_s, "this is no zip file at all");
    PersonalStore store(catalogue.exeDir());
    store.load();
    // Gives the failed import something it could damage: an index on disk to compare and a name in
    // memory.
    QVERIFY(store.add(u"A"_s, u"a"_s).ok);
    const QByteArray index = catalogue.index();
    const ImportSummary summary
        = importPersonalEffects(store, pack, [](const QString &) { return true; });
    QVERIFY2(summary.error.contains(message), qPrintable(summary.error));
    QCOMPARE(catalogue.index(), index);
    // The store's own list must be unchanged as well, or a later save could write the
    // half-imported state.
    QCOMPARE(names(store), QStringList { u"A"_s });
}

void TestPersonalArchive::boxAsksBeforeReplacingAFile()
{
    Catalogue catalogue;
    {
        // The scope ends the seeding store before the form loads the same index with its own.
        PersonalStore seed(catalogue.exeDir());
        seed.load();
        QVERIFY(seed.add(u"A"_s, u"a"_s).ok);
    }
    const QString pack = catalogue.path(u"old.zip"_s);
    catalogue.write(u"old.zip"_s, "keep me");
    // Declared before the panel because locals are destroyed in reverse order: if a check returns
    // early, the panel still takes the form down while the log its prompter points to exists.
    FakePrompter::Log log;
    QWidget panel;
    panel.resize(486, 367);
    auto *form
        = new PersonalBoxForm(&panel, catalogue.exeDir(), std::make_unique<FakePrompter>(&log));
    auto *exportAll = panel.findChild<QPushButton *>(u"PushButton_ExportAll"_s);
    QVERIFY(exportAll);

    log.saveNames = { catalogue.path(u"old"_s) }; // ".zip" is added
    log.confirmAnswers = { false };
    QTest::mouseClick(exportAll, Qt::LeftButton);
    // No file called old exists, so a question here shows that the check for an existing file uses
    // the name with .zip already added.
    QCOMPARE(log.questions.size(), 1);
    QCOMPARE(Catalogue::readFile(pack), QByteArray("keep me"));

    log.saveNames = { pack };
    log.confirmAnswers = { true };
    QTest::mouseClick(exportAll, Qt::LeftButton);
    QCOMPARE(log.questions.size(), 2);
    // Zip files begin with the letters PK, so the old text has been replaced by a real pack.
    QVERIFY(Catalogue::readFile(pack).startsWith("PK"));
    delete form;

    // Imported through the box's own button into another box.
    Catalogue other;
    FakePrompter::Log otherLog;
    QWidget otherPanel;
    auto *otherForm = new PersonalBoxForm(
        &otherPanel, other.exeDir(), std::make_unique<FakePrompter>(&otherLog));
    // Queued after the form is built, which works because the prompter looks into the log when it
    // is asked.
    otherLog.fileNames = { pack };
    QTest::mouseClick(
        otherPanel.findChild<QPushButton *>(u"PushButton_ImportAll"_s), Qt::LeftButton);
    QVERIFY2(otherLog.warnings.isEmpty(), qPrintable(otherLog.warnings.join(u'\n')));
    auto *list = otherPanel.findChild<QListWidget *>(u"ListWidget_Effects"_s);
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), u"A"_s);
    QCOMPARE(other.hostNames(), QStringList { u"A"_s });
    delete otherForm;
}

QTEST_MAIN(TestPersonalArchive)
#include "tst_personalarchive.moc"
