// Damaged catalogues in the real window: index files, records and code files that users
// copied, edited by hand or downloaded. None may crash or hang the window, and each
// leaves it working: the intact effect still shows its code afterwards.
#include <QtTest>

#include <csignal>
#include <optional>

#include <sys/resource.h>

#include "catalogue/listing.h"
#include "catalogue/records.h"
#include "damage.h"

using namespace Qt::StringLiterals;

// Each test writes an index, its code files and the damage into the harness's fixture, and only
// then opens the window and drives it by clicks. It checks what the user would see: label, rows,
// code and messages. verifyStillWorks() comes last and clicks the intact [Good] effect, so nearly
// every index written here ends with goodSection() and has writeGoodEffect() beside it. Messages
// and file dialogs go through the harness's `seam`, where answers must be queued before the click
// that asks for them.
class TestDamaged : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void damagedIndex_data();
    void damagedIndex();
    void damagedIndexFile_data();
    void damagedIndexFile();
    void damagedRecord_data();
    void damagedRecord();
    void damagedCodeFile_data();
    void damagedCodeFile();
    void indexRewrittenBetweenSelections_data();
    void indexRewrittenBetweenSelections();
    void hostileFilesAtOutput_data();
    void hostileFilesAtOutput();
    void hugeImageCountSaves();
    void countNoNumberEndsSaveAfterThePage();
};

namespace {

// Differs from GoodCode, so the text in the code view tells which of the two effects was loaded.
const QString TimeCode = u"time code"_s;

// Files bigger than `limit` bytes cannot be written while it lives, like a full disk.
class FileSizeLimit
{
public:
    // The signal is ignored before the limit drops; otherwise a write past the limit could end the
    // process instead of failing. Only the soft limit changes, since the hard one is copied from
    // m_old, and so the destructor is able to raise it again. The limit holds for the whole
    // process, including the test log when that goes to a file, so keep the object's life short.
    explicit FileSizeLimit(rlim_t limit)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // Undone in reverse order: the limit goes first, so that no write can meet it with the old
        // handler back in place.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would lift the limit as soon as it was destroyed, while the original still counted on
    // it.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

// Gives empty bytes for a missing file as well as for an empty one. Where the difference matters,
// the caller must also ask whether the file exists.
QByteArray readFile(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

// `label` and `rows` are separate columns because the label repeats the count read from the file
// while the list is bounded by the records found: with Number=-5 the label says -5 and the list
// has no rows.
void TestDamaged::damagedIndex_data()
{
    QTest::addColumn<QByteArray>("index"); // the file up to the intact [Good] section
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstCaption");

    // The seed is fixed, so every run meets the same bytes and a failure can be repeated.
    QTest::newRow("random bytes") << randomBytes(256 * 1024, 7) << u"時間特效：0個"_s << 0
                                  << QString();
    QTest::newRow("NUL bytes") << QByteArray(64 * 1024, '\0') << u"時間特效：0個"_s << 0
                               << QString();
    // Notepad's "Unicode": nothing of it is a reachable section.
    QByteArray utf16("\xFF\xFE");
    // Little-endian UTF-16 by hand: each ASCII byte is followed by a zero, so '[' becomes 5B 00
    // and the byte sequence "[Time]" occurs nowhere in the result.
    for (char c : QByteArray("[Time]\r\nNumber=1\r\nTime001=0|a|0|\r\n"))
        utf16 += QByteArray(1, c) + '\0';
    QTest::newRow("UTF-16 file") << utf16 << u"時間特效：0個"_s << 0 << QString();
    // The long line has no bracket and no key; the section after its 10485760 bytes must still be
    // found.
    QTest::newRow("10 MB line before the section")
        << QByteArray(10 << 20, 'x') + "\r\n[Time]\r\nNumber=1\r\nTime001=0|short|0|\r\n"
        << u"時間特效：1個"_s << 1 << u"short"_s;
    // Cut to 399 bytes the record has no bar after the name: it shows whole.
    QTest::newRow("10 MB record is cut to 399 bytes")
        << "[Time]\r\nNumber=1\r\nTime001=0|" + QByteArray(10 << 20, 'y') + "|0|\r\n"
        << u"時間特效：1個"_s << 1 << u"0|"_s + QString(397, u'y');
    // Keys that stand before any section header belong to no category, so these two records are
    // not listed under [Time].
    QTest::newRow("no sections") << QByteArray("Number=2\r\nTime001=0|a|0|\r\nTime002=0|b|0|\r\n")
                                 << u"時間特效：0個"_s << 0 << QString();
    QTest::newRow("header without bracket") << QByteArray("[Time\r\nNumber=1\r\nTime001=0|a|0|\r\n")
                                            << u"時間特效：0個"_s << 0 << QString();
    QTest::newRow("Number -5") << QByteArray("[Time]\r\nNumber=-5\r\nTime001=0|a|0|\r\n")
                               << u"時間特效：-5個"_s << 0 << QString();
    // A count that is no number reads as 0, and the record present is then not listed either.
    QTest::newRow("Number abc") << QByteArray("[Time]\r\nNumber=abc\r\nTime001=0|a|0|\r\n")
                                << u"時間特效：0個"_s << 0 << QString();
    // Rows past the last record present are bounded; the last one shown is an empty row.
    QTest::newRow("Number 2000000000")
        << QByteArray("[Time]\r\nNumber=2000000000\r\nTime001=0|a|0|\r\n")
        << u"時間特效：2000000000個"_s << 1 + vantelle::CategoryListing::EmptyRowsBeyondLast
        << u"a"_s;
    // Records far apart: the rows stop at the bound, the label keeps the count read.
    QByteArray spread("[Time]\r\nNumber=2000000000\r\nTime001=0|a|0|\r\n");
    // Adds thirty records, Time7000 to Time210000. With Time001 before them and Time2000000000
    // after them, the records alone would stretch the list far past MaxRows.
    for (int n = 7000; n <= 210000; n += 7000)
        spread += "Time" + QByteArray::number(n) + "=0|far|0|\r\n";
    spread += "Time2000000000=0|last|0|\r\n";
    QTest::newRow("records up to key 2000000000")
        << spread << u"時間特效：2000000000個"_s << vantelle::CategoryListing::MaxRows << u"a"_s;
}

void TestDamaged::damagedIndex()
{
    QFETCH(QByteArray, index);
    QFETCH(QString, label);
    QFETCH(int, rows);
    QFETCH(QString, firstCaption);
    WindowHarness h;
    // The intact section comes after the damage, so reaching it later also shows that the reader
    // got past the damaged part.
    h.fx.write(u"system/jsp.vrn"_s, index + goodSection());
    writeGoodEffect(h.fx);
    h.fx.writeText(u"time/001.bos"_s, TimeCode);
    h.open();
    h.click("ToolButton_Time");
    QCOMPARE(h.label(), label);
    QCOMPARE(h.rowCount(), rows);
    QVERIFY(h.seam.messages.isEmpty());
    // Row 0 is record 001, whose code lies in time/001.bos. It must load whatever the count
    // claims.
    if (rows > 0) {
        QCOMPARE(h.rowText(0), firstCaption);
        h.clickRow(0);
        QCOMPARE(h.code()->toPlainText(), TimeCode);
        QVERIFY(h.seam.messages.isEmpty());
    }
    // Only the two rows with a count of 2000000000 get here, and their last visible row has no
    // record behind it.
    if (rows > 1) {
        // An empty row of a huge count: no record, no code file, the failure message.
        h.clickRow(rows - 1);
        QCOMPARE(h.rowText(rows - 1), QString());
        QCOMPARE(h.code()->toPlainText(), QString());
        verifyLoadFailed(h.seam);
        h.seam.messages.clear();
    }
    verifyStillWorks(h);
}

// Six damages for each of the two index files, twelve rows in all. `personal` decides which of the
// files is replaced; the other one is left undamaged or absent.
void TestDamaged::damagedIndexFile_data()
{
    QTest::addColumn<bool>("personal"); // system/personal.vrn, not system/jsp.vrn
    QTest::addColumn<Damage>("damage");

    const Damage damages[] = { Damage::Fifo, Damage::Device, Damage::ProcFile, Damage::Directory,
        Damage::SymlinkLoop, Damage::Huge };
    for (bool personal : { false, true }) {
        for (Damage damage : damages)
            QTest::addRow("%s: %s", personal ? "personal" : "catalogue",
                damageName(damage, "file").constData())
                << personal << damage;
    }
}

// The index file itself replaced: start-up and the category list neither block nor
// exhaust memory; the file lists nothing, without a message.
void TestDamaged::damagedIndexFile()
{
    QFETCH(bool, personal);
    QFETCH(Damage, damage);
    WindowHarness h;
    const QString relative = personal ? u"system/personal.vrn"_s : u"system/jsp.vrn"_s;
    // Of the damages listed, only Huge uses these bytes. The 100 MB file then begins with a valid
    // section holding one record, so the count of 0 expected below shows that an oversized file is
    // refused as a whole, not read up to a limit.
    const QByteArray good = personal
        ? QByteArray("[Personal]\r\nNumber=1\r\nPersonal001=0|mine|0|/nowhere.htm|\r\n")
        : goodSection();
    // Written in every row. For the catalogue rows applyDamage() then removes this file and puts
    // the damage in its place.
    h.fx.write(u"system/jsp.vrn"_s, goodSection());
    writeGoodEffect(h.fx);
    // Declared after the harness and so destroyed before it: the watching thread is joined while
    // the fixture still exists.
    std::unique_ptr<FifoWatch> fifo;
    applyDamage(h.fx, relative, damage, good, fifo);
    h.open();
    h.click(personal ? "ToolButton_Personal" : "ToolButton_Good");
    // The watch releases a reader blocked in open(), so a blocking open shows up as this failure
    // and not as a test that never ends.
    if (fifo)
        QVERIFY2(!fifo->opened(), "the window opened a FIFO as an index file");
    QCOMPARE(h.label(), personal ? u"個人特效：0個"_s : u"精靈特效：0個"_s);
    QCOMPARE(h.rowCount(), 0);
    QVERIFY(h.seam.messages.isEmpty());
    // In the catalogue rows the damaged file is the very one that held [Good], so there is no
    // intact effect left to click.
    if (personal)
        verifyStillWorks(h);
}

void TestDamaged::damagedRecord_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("shows"); // the code file is shown; otherwise the failure message

    // Without a bar the whole record serves as the caption. The code file is found by the record's
    // number and not by a field, so it still loads.
    QTest::newRow("no bars") << QByteArray("hello") << u"hello"_s << true;
    QTest::newRow("399 bars") << QByteArray(399, '|') << QString() << true;
    QTest::newRow("450 bars, seen as 399") << QByteArray(450, '|') << QString() << true;
    QTest::newRow("count of 1,000,000") << QByteArray("0|big|1000000|a.gif|") << u"big"_s << true;
    // Selecting the effect does not fail on a bad count; saving does, as
    // countNoNumberEndsSaveAfterThePage() checks.
    QTest::newRow("count no number") << QByteArray("0|abc|abc|a.gif|") << u"abc"_s << true;
    // The length 8 is given because the constructor would otherwise stop at the NUL. Cut there,
    // the record is "0|a", which has no bar after the name and so shows whole.
    QTest::newRow("NUL ends the record") << QByteArray("0|a\0b|0|", 8) << u"0|a"_s << true;
    // 7C is the bar, but also a valid second byte in Big5. The record is split by bytes, so the
    // field after "0|" is the single byte A5 and not the character A5 7C; on its own that byte
    // appears as U+F8A5.
    QTest::newRow("Big5 bar bytes") << QByteArray("0|\xA5\x7C\xA8\x7C|0|") << u"\uF8A5"_s << true;
    // A wizard whose library field is empty or only a flag never reaches a library.
    QTest::newRow("wizard with 399 bars") << "1" + QByteArray(398, '|') << QString() << false;
    // One character and no bar: the "1" is both the wizard flag and the caption, and there is no
    // library to load.
    QTest::newRow("wizard flag only") << QByteArray("1") << u"1"_s << false;
    QTest::newRow("wizard naming a folder") << QByteArray("1|w|0|.|") << u"w"_s << false;
}

void TestDamaged::damagedRecord()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, caption);
    QFETCH(bool, shows);
    WindowHarness h;
    h.fx.write(
        u"system/jsp.vrn"_s, "[Time]\r\nNumber=1\r\nTime001=" + record + "\r\n" + goodSection());
    writeGoodEffect(h.fx);
    // The code file is present and good in every row, so a failure message can only come from the
    // record.
    h.fx.writeText(u"time/001.bos"_s, TimeCode);
    h.open();
    h.click("ToolButton_Time");
    QCOMPARE(h.rowCount(), 1);
    QCOMPARE(h.rowText(0), caption);
    h.clickRow(0);
    if (shows) {
        QCOMPARE(h.code()->toPlainText(), TimeCode);
        QVERIFY(h.seam.messages.isEmpty());
    } else {
        QCOMPARE(h.code()->toPlainText(), QString());
        verifyLoadFailed(h.seam);
        h.seam.messages.clear();
    }
    verifyStillWorks(h);
}

void TestDamaged::damagedCodeFile_data()
{
    QTest::addColumn<bool>("personal"); // the file a personal record names, not time/001.bos
    QTest::addColumn<Damage>("damage");

    // None and GoodLink are the controls that must load. Mode000 depends on the user running the
    // test, and the rest must end in the failure message.
    const Damage damages[] = { Damage::None, Damage::Missing, Damage::MissingFolder,
        Damage::Mode000, Damage::Fifo, Damage::Directory, Damage::SymlinkLoop, Damage::Dangling,
        Damage::Device, Damage::ProcFile, Damage::Huge, Damage::GoodLink };
    for (bool personal : { false, true }) {
        for (Damage damage : damages)
            QTest::addRow(
                "%s: %s", personal ? "personal" : "time", damageName(damage, "file").constData())
                << personal << damage;
    }
}

void TestDamaged::damagedCodeFile()
{
    QFETCH(bool, personal);
    QFETCH(Damage, damage);
    WindowHarness h;
    const QString relative = personal ? u"own/effects/mine.txt"_s : u"time/001.bos"_s;
    h.fx.write(u"system/jsp.vrn"_s, "[Time]\r\nNumber=1\r\nTime001=0|t|0|\r\n" + goodSection());
    // A personal record names its code file by path in the fourth field, in the file system's
    // encoding, whereas the [Time] record has none and leads to time/001.bos by its number.
    h.fx.write(u"system/personal.vrn"_s,
        "[Personal]\r\nNumber=1\r\nPersonal001=0|mine|0|" + QFile::encodeName(h.fx.path(relative))
            + "|\r\n");
    writeGoodEffect(h.fx);
    std::unique_ptr<FifoWatch> fifo;
    // Code files hold Big5, so the good content is encoded first and the window must decode it
    // back to TimeCode.
    applyDamage(h.fx, relative, damage, vantelle::big5::encode(TimeCode), fifo);
    h.open();
    h.click(personal ? "ToolButton_Personal" : "ToolButton_Time");
    h.clickRow(0);

    if (fifo)
        QVERIFY2(!fifo->opened(), "the window opened a FIFO as a code file");
    // Root may read a file of mode 000, so that row expects success or failure according to who
    // runs the test.
    const bool readable = damage == Damage::None || damage == Damage::GoodLink
        || (damage == Damage::Mode000 && runsAsRoot());
    if (readable) {
        QCOMPARE(h.code()->toPlainText(), TimeCode);
        QVERIFY(h.seam.messages.isEmpty());
    } else {
        QCOMPARE(h.code()->toPlainText(), QString());
        verifyLoadFailed(h.seam);
        h.seam.messages.clear();
    }
    // A code file that fails to load must not leave the selection marked as a wizard.
    QVERIFY(!h.window->currentIsWizard());
    verifyStillWorks(h);
    if (damage == Damage::Mode000)
        QFile::setPermissions(h.fx.path(relative), QFile::ReadOwner | QFile::WriteOwner);
}

// The selection depends on the record as it stands in the file at the time of the click. If the
// record is gone, the effect counts as a plain one and its code still comes from time/002.bos by
// number; only a record that now begins with 1 turns it into a wizard.
void TestDamaged::indexRewrittenBetweenSelections_data()
{
    QTest::addColumn<QByteArray>("rewritten"); // the index file before the second selection
    QTest::addColumn<QString>("code"); // then shown for row 2; empty: failure message
    QTest::addColumn<bool>("wizard");

    const QByteArray good = goodSection();
    QTest::newRow("unchanged") << "[Time]\r\nNumber=2\r\nTime002=0|b|0|\r\n" + good << u"second"_s
                               << false;
    // A null array, as opposed to an empty one, tells the test to delete the index. "emptied"
    // below keeps the file but drops the [Time] section.
    QTest::newRow("deleted") << QByteArray() << u"second"_s << false;
    QTest::newRow("emptied") << good << u"second"_s << false;
    QTest::newRow("random bytes") << randomBytes(4096, 11) + good << u"second"_s << false;
    QTest::newRow("record became a wizard of a missing library")
        << "[Time]\r\nNumber=2\r\nTime002=1|w|0|absent.vrn|\r\n" + good << QString() << true;
    // The record of the second row is still used although the new count no longer covers it.
    QTest::newRow("count shrank to 1")
        << "[Time]\r\nNumber=1\r\nTime002=0|b|0|\r\n" + good << u"second"_s << false;
    // Ends right after the flag, with no line end, no library field and no [Good] section.
    QTest::newRow("cut in the middle of the record")
        << QByteArray("[Time]\r\nNumber=2\r\nTime002=1") << QString() << true;
}

void TestDamaged::indexRewrittenBetweenSelections()
{
    QFETCH(QByteArray, rewritten);
    QFETCH(QString, code);
    QFETCH(bool, wizard);
    WindowHarness h;
    h.fx.write(u"system/jsp.vrn"_s,
        "[Time]\r\nNumber=2\r\nTime001=0|a|0|\r\nTime002=0|b|0|\r\n" + goodSection());
    writeGoodEffect(h.fx);
    h.fx.writeText(u"time/001.bos"_s, u"first"_s);
    h.fx.writeText(u"time/002.bos"_s, u"second"_s);
    h.open();
    h.click("ToolButton_Time");
    h.clickRow(0);
    QCOMPARE(h.code()->toPlainText(), u"first"_s);

    if (rewritten.isNull())
        QVERIFY(QFile::remove(h.fx.path(u"system/jsp.vrn"_s)));
    else
        h.fx.write(u"system/jsp.vrn"_s, rewritten);
    // The list keeps what it read; the selection reads the file as it is now.
    QCOMPARE(h.rowCount(), 2);
    // Row 1 in the list stands for record 002, whose code file holds "second".
    h.clickRow(1);
    QCOMPARE(h.window->currentIsWizard(), wizard);
    QCOMPARE(h.code()->toPlainText(), code);
    if (code.isEmpty()) {
        verifyLoadFailed(h.seam);
        h.seam.messages.clear();
    } else {
        QVERIFY(h.seam.messages.isEmpty());
    }
    // Some of the rows left no [Good] section on disk, and verifyStillWorks() needs one to click.
    h.fx.write(u"system/jsp.vrn"_s, goodSection());
    verifyStillWorks(h);
}

// The row text is also the data: the test picks its setup and its expectations by looking for
// phrases in it, such as "links out of" or "chosen page". Rewording a row may drop it into no
// branch, and it would then quietly test a plain save.
void TestDamaged::hostileFilesAtOutput_data()
{
    QTest::addColumn<QString>("meets");
    for (const char *row : { "preview: example.htm links to another file",
             "save: the chosen page links to another file",
             "save: the chosen page is a dangling link", "save: an image links out of images",
             "save: an image links to another image inside images",
             "save: the image beside the page links to another file", "save: an image is a FIFO",
             "save: an image links to /dev/zero", "save: into the images folder itself",
             "save: the disk fills while an image is copied" })
        QTest::newRow(row) << QString::fromLatin1(row);
}

// What Preview and Save find where they write or what they copy from may be planted by an
// archive: links to other files, FIFOs, devices. Only the entries they were asked to write
// change, and nothing outside the catalogue is published.
void TestDamaged::hostileFilesAtOutput()
{
    QFETCH(QString, meets);
    WindowHarness h;
    h.fx.write(
        u"system/jsp.vrn"_s, "[Time]\r\nNumber=1\r\nTime001=0|t|1|a.gif|\r\n" + goodSection());
    writeGoodEffect(h.fx);
    h.fx.writeText(u"time/001.bos"_s, TimeCode);
    const QByteArray code = vantelle::big5::encode(TimeCode);
    h.fx.write(u"outside.txt"_s, "precious");
    const QString outside = h.fx.path(u"outside.txt"_s);
    QDir().mkpath(h.fx.path(u"out"_s));
    QString page = h.fx.path(u"out/page.htm"_s);
    QString copied = h.fx.path(u"out/a.gif"_s); // where the image goes
    // The bytes expected at `copied` after saving. Branches where nothing may be copied clear it.
    QByteArray image("GIF89a");
    bool reported = false; // the image is named in the failure message
    std::unique_ptr<FifoWatch> fifo;
    std::optional<FileSizeLimit> limit;
    const QString gif = h.fx.path(u"images/a.gif"_s);
    if (meets.startsWith(u"preview"_s)) {
        QVERIFY(QFile::link(outside, h.fx.path(u"images/example.htm"_s)));
    } else if (meets.contains(u"chosen page links"_s)) {
        QVERIFY(QFile::link(outside, page));
        // Answers the question about replacing the page, queued before the save asks it. The
        // dangling link below gets the same question although its target does not exist.
        h.seam.messageAnswers.enqueue(vantelle::platform::IdYes);
    } else if (meets.contains(u"dangling"_s)) {
        QVERIFY(QFile::link(h.fx.path(u"gone.htm"_s), page));
        h.seam.messageAnswers.enqueue(vantelle::platform::IdYes);
    } else if (meets.contains(u"links out of"_s)) {
        QVERIFY(QFile::link(outside, gif));
        image.clear();
        reported = true;
    } else if (meets.contains(u"inside images"_s)) {
        // A link whose target stays inside the images folder is followed, unlike the one above
        // that leaves it, so the copy must hold the image's bytes.
        h.fx.write(u"images/real/a.gif"_s, image);
        QVERIFY(QFile::link(h.fx.path(u"images/real/a.gif"_s), gif));
    } else if (meets.contains(u"beside the page"_s)) {
        QVERIFY(QFile::link(outside, copied));
    } else if (meets.contains(u"FIFO"_s)) {
        // A FIFO is skipped without a message, so `reported` stays false here, unlike for the
        // links that leave the folder.
        fifo = std::make_unique<FifoWatch>(gif);
        QVERIFY(fifo->made());
        image.clear();
    } else if (meets.contains(u"/dev/zero"_s)) {
        QVERIFY(QFile::link(u"/dev/zero"_s, gif)); // a link out of images, too
        image.clear();
        reported = true;
    } else if (meets.contains(u"images folder itself"_s)) {
        // Page and images share a folder, which makes the copy's source and destination the same
        // file; it must keep its content.
        page = h.fx.path(u"images/page.htm"_s);
        copied = gif;
    } else if (meets.contains(u"disk fills"_s)) {
        // 8192 bytes exceed the limit of 4096 set around the save. The older image already at the
        // destination must survive the failed copy.
        image = QByteArray(8192, 'i');
        h.fx.write(u"out/a.gif"_s, "old image");
        reported = true;
    }
    // Supplies the ordinary source image unless a branch has already put a link or a FIFO there;
    // writing in those cases would go through the link or open the FIFO.
    if (!QFileInfo(gif).isSymLink() && !fifo && !QFileInfo::exists(gif))
        h.fx.write(u"images/a.gif"_s, image);

    h.open();
    h.click("ToolButton_Time");
    h.clickRow(0);
    if (meets.startsWith(u"preview"_s)) {
        h.click("SpeedButton_Preview");
        // Preview writes its page into the images folder, so the checks below look there.
        page = h.fx.path(u"images/example.htm"_s);
    } else {
        h.seam.saveAnswers.enqueue(page);
        if (meets.contains(u"disk fills"_s))
            limit.emplace(rlim_t(4096)); // the page fits, the image does not
        h.click("SpeedButton_Save");
        // Lifted straight after the click, before the checks read files or write to the test log.
        limit.reset();
    }

    QCOMPARE(readFile(outside), QByteArray("precious"));
    // The link at the page's name must have been replaced by a file, not written through; the
    // check above covers its target.
    QVERIFY(!QFileInfo(page).isSymLink());
    QCOMPARE(readFile(page), "<meta charset=\"big5\">\r\n" + code);
    if (meets.startsWith(u"save"_s)) {
        if (meets.contains(u"disk fills"_s))
            QCOMPARE(readFile(copied), QByteArray("old image"));
        else
            QCOMPARE(readFile(copied), image);
        // readFile() returned empty bytes for a missing file too, so this tells "not copied" apart
        // from "copied empty".
        QCOMPARE(QFileInfo::exists(copied), !image.isEmpty() || meets.contains(u"disk fills"_s));
        QVERIFY(!QFileInfo(copied).isSymLink() || copied == gif);
        // No temporaries are left beside the page.
        const QStringList left = QDir(QFileInfo(page).absolutePath()).entryList(QDir::Files);
        for (const QString &name : left)
            QVERIFY2(!name.contains(u".htm."_s) && !name.contains(u".gif."_s), qPrintable(name));
    }
    if (fifo)
        QVERIFY2(!fifo->opened(), "Save opened a FIFO as an image");
    // The two "chosen page" rows ask one question each, and a reported image adds one message. A
    // failed row therefore shows exactly what it should and nothing more.
    const qsizetype questions = meets.contains(u"chosen page"_s) ? 1 : 0;
    QCOMPARE(h.seam.messages.size(), questions + (reported ? 1 : 0));
    // The failure message ends with the image's name on a line of its own.
    if (reported)
        QVERIFY(h.seam.messages.last().text.endsWith(u"\na.gif"_s));
    h.seam.messages.clear();
    verifyStillWorks(h);
}

void TestDamaged::hugeImageCountSaves()
{
    // A count of a million names: the page is saved and the one image named is copied.
    WindowHarness h;
    // The name fields after a.gif are empty or absent. They must be neither copied nor reported,
    // which is why no message is expected at the end.
    h.fx.write(u"system/jsp.vrn"_s,
        "[Time]\r\nNumber=1\r\nTime001=0|big|1000000|a.gif|||\r\n" + goodSection());
    writeGoodEffect(h.fx);
    h.fx.writeText(u"time/001.bos"_s, TimeCode);
    h.fx.write(u"images/a.gif"_s, "GIF89a");
    const QString page = h.fx.path(u"out/page.htm"_s);
    QDir().mkpath(QFileInfo(page).absolutePath());
    h.open();
    h.click("ToolButton_Time");
    h.clickRow(0);
    h.seam.saveAnswers.enqueue(page);
    h.click("SpeedButton_Save");
    QCOMPARE(h.fx.read(u"out/page.htm"_s),
        QByteArray("<meta charset=\"big5\">\r\n" + vantelle::big5::encode(TimeCode)));
    QCOMPARE(h.fx.read(u"out/a.gif"_s), QByteArray("GIF89a"));
    QVERIFY(h.seam.messages.isEmpty());
    verifyStillWorks(h);
}

void TestDamaged::countNoNumberEndsSaveAfterThePage()
{
    // The conversion error leaves the handler (the application shows it); the page is
    // already written by then and no image is copied.
    WindowHarness h;
    h.fx.write(
        u"system/jsp.vrn"_s, "[Time]\r\nNumber=1\r\nTime001=0|bad|abc|a.gif|\r\n" + goodSection());
    writeGoodEffect(h.fx);
    h.fx.writeText(u"time/001.bos"_s, TimeCode);
    // The image is there to be copied, so its absence from the output folder shows that the error
    // came before any copying.
    h.fx.write(u"images/a.gif"_s, "GIF89a");
    const QString page = h.fx.path(u"out/page.htm"_s);
    QDir().mkpath(QFileInfo(page).absolutePath());
    h.open();
    h.click("ToolButton_Time");
    h.clickRow(0);
    h.seam.saveAnswers.enqueue(page);
    // Calls the handler directly and not by a click, because an exception cannot be relied on to
    // pass through Qt's event and signal delivery to this check.
    QVERIFY_THROWS_EXCEPTION(vantelle::RecordCountError, h.window->SpeedButton_SaveClick());
    QCOMPARE(h.fx.read(u"out/page.htm"_s),
        QByteArray("<meta charset=\"big5\">\r\n" + vantelle::big5::encode(TimeCode)));
    QVERIFY(!QFileInfo::exists(h.fx.path(u"out/a.gif"_s)));
    verifyStillWorks(h);
}

// The tests open a real window, so they need the full application object that QTEST_MAIN creates
// when Qt Widgets is in use.
QTEST_MAIN(TestDamaged)
#include "tst_damaged.moc"
