// The help file read through the vantelle-chm helper: damaged files and failing helpers
// end help for that file with a message in the help window, never the program.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QtEndian>

#include "chmfixture.h"
#include "help/chmclient.h"
#include "help/chmservice.h"
#include "help/helpbrowser.h"
#include "help/helpviewer.h"
#include "help/helpwindowslot.h"

using namespace vantelle::help;
using namespace Qt::StringLiterals;
using Failure = ChmClient::Failure;

// QVariant carries the test columns, so QFETCH can only return a Failure once its type is declared
// here. The macro specialises a template in the global namespace and therefore stands outside
// every namespace.
Q_DECLARE_METATYPE(ChmClient::Failure)

namespace {

// The run folder is fixed when the test is compiled; initTestCase checks that the program is
// really there.
const QString helper = QStringLiteral(VANTELLE_RUN_DIR "/vantelle-chm");

// One 32-bit field of the file changed: `delta` bytes after the first `signature`.
struct Damage
{
    QByteArray signature;
    // Counted from the first byte of the signature, so 4 is the field right behind a four-letter
    // signature.
    int delta;
    quint32 value;
};

// Returns the path on success and an empty string when the file cannot be opened or takes fewer
// bytes than given; callers test for the empty string.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

QString writeScript(const QString &path, const QByteArray &body)
{
    if (writeFile(path, "#!/bin/sh\n" + body + '\n').isEmpty())
        return {};
    // The script is started as a program of its own, so its owner needs the execute bit; a newly
    // written file does not have it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

// Declared after the unnamed namespace closes, because the macro needs global scope while Damage
// has to be complete.
Q_DECLARE_METATYPE(Damage)

class TestHelpHelper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void damagedFileEndsOnlyItsHelp_data();
    void damagedFileEndsOnlyItsHelp();
    void failingHelperIsGivenUp_data();
    void failingHelperIsGivenUp();
    void helperGoneBetweenRequests();
    void failedFileShowsWhyInTheHelpWindow();
    void helperRunsWithinLimits();
    void serviceAnswersRequests();
    void wireRejectsDamagedReplies();

private:
    QString damaged(const QString &name, const Damage &damage);

    QTemporaryDir m_dir;
    QString m_sample;
    // The undamaged bytes. Each damaged file starts from a copy of them, so one row's damage never
    // reaches the next.
    QByteArray m_sampleBytes;
};

void TestHelpHelper::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A missing program stops the run here with a clear message, as QtTest skips the test
    // functions once initTestCase fails.
    QVERIFY2(QFile::exists(helper), "vantelle-chm is not built");
    m_sample = helptest::buildSampleChm(
        m_dir.filePath(u"sample"_s), u"測試說明"_s, m_dir.filePath(u"outside.png"_s));
    QVERIFY(!m_sample.isEmpty());
    QFile file(m_sample);
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_sampleBytes = file.readAll();
}

// Writes a copy of the sample with one field overwritten and returns its path. An empty result
// means that the signature was not found, the field would pass the end, or the file could not be
// written.
QString TestHelpHelper::damaged(const QString &name, const Damage &damage)
{
    QByteArray bytes = m_sampleBytes;
    const qsizetype at = bytes.indexOf(damage.signature);
    // The four bytes of the field must lie inside the file: with delta 12 they are at + 12 to at +
    // 15, so at + 16 may equal the size but not exceed it.
    if (at < 0 || at + damage.delta + 4 > bytes.size())
        return {};
    // The non-const data() detaches the shared copy first, which leaves m_sampleBytes as it was.
    qToLittleEndian(damage.value, bytes.data() + at + damage.delta);
    return writeFile(m_dir.filePath(name + u".chm"_s), bytes);
}

// Fields of chmcmd's output as chmlib 0.40 meets them: the directory header (ITSP), the
// first directory chunk (PMGL) and the LZX parameters of the compressed section (LZXC).
void TestHelpHelper::damagedFileEndsOnlyItsHelp_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<Failure>("failure");

    QTest::newRow("decoder version: crash while opening")
        << Damage { "LZXC", 4, 0 } << Failure::Crashed;
    QTest::newRow("window size zero: division by zero while opening")
        << Damage { "LZXC", 12, 0 } << Failure::Crashed;
    QTest::newRow("windows per reset zero: division by zero on the first read")
        << Damage { "LZXC", 16, 0 } << Failure::Crashed;
    // The walk stops at its cap; the file still reads.
    QTest::newRow("directory chunk linked to itself: endless walk")
        << Damage { "PMGL", 0x10, 0 } << Failure::None;
    // The value is 16 bytes short of 4 GB, far above the 768 MB of address space the helper may
    // use, yet the file is expected to read. The test body recognises this row by its value under
    // AddressSanitizer, so change both together.
    QTest::newRow("4 GB block length: huge allocation")
        << Damage { "ITSP", 0x10, 0xFFFFFFF0u } << Failure::None;
}

void TestHelpHelper::damagedFileEndsOnlyItsHelp()
{
    QFETCH(Damage, damage);
    QFETCH(Failure, failure);
    // The first 20 characters of the row's name become the file name, so they must hold no slash
    // and should differ from row to row.
    const QString chm = damaged(QString::fromLatin1(QTest::currentDataTag()).left(20), damage);
    QVERIFY(!chm.isEmpty());

    HelpViewer viewer;
    viewer.setHelperPath(helper);
    // Opening counts as done even when the helper dies on the file: the window then shows the
    // message, and failure() tells what happened.
    QVERIFY(viewer.openFile(chm));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // Every page and the listing, as a reader would reach them.
    for (const QString &page : { u"sub/Page2.html"_s, u"sub/page3.html"_s, u"/nowhere.html"_s })
        viewer.showTopic(page);
    // The result is dropped on purpose; asking for the listing makes the helper walk the
    // directory, where the self-linked chunk would keep it going.
    viewer.chmFile()->objectPaths();
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer the helper runs without its memory limit (the sanitizer
    // needs terabytes of address space), so the huge allocation may fail it any way.
    if (damage.value == 0xFFFFFFF0u && viewer.failure() != Failure::None)
        failure = viewer.failure();
#endif
    QCOMPARE(viewer.failure(), failure);
    if (failure == Failure::None) {
        QVERIFY(viewer.chmFile()->isOpen());
        QVERIFY(viewer.chmFile()->objectPaths().size() <= ChmFile::maxObjects);
    } else {
        // Polled, since the message may need a turn of the event loop before it is in the browser.
        QTRY_VERIFY(viewer.browser()->toPlainText().contains(u"無法顯示說明檔"_s));
        QVERIFY(viewer.browser()->toPlainText().contains(u"說明檔可能已損壞"_s));
        QVERIFY(!viewer.contents()->isVisible());
        QVERIFY(!viewer.findChild<QToolButton *>(u"HelpBack"_s)->isEnabled());
        // Once ended, the file stays ended: no page, no new helper.
        viewer.showTopic(u"index.html"_s);
        QVERIFY(viewer.browser()->toPlainText().contains(u"無法顯示說明檔"_s));
        QVERIFY(!viewer.chmFile()->read(u"index.html"_s));
    }

    // The same window goes on with a sound file.
    QVERIFY(viewer.openFile(m_sample));
    // Opening another file clears the earlier failure.
    QCOMPARE(viewer.failure(), Failure::None);
    QCOMPARE(viewer.windowTitle(), u"測試說明"_s);
    QVERIFY(viewer.browser()->toPlainText().contains(u"第二頁連結"_s));
    QVERIFY(viewer.contents()->isVisible());
}

// Each script plays the helper. Where it ends in exec, the shell is replaced by the command, so
// ending the process leaves no stray child behind.
void TestHelpHelper::failingHelperIsGivenUp_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<Failure>("failure");

    QTest::newRow("never answers") << QByteArray("exec sleep 60") << Failure::TimedOut;
    QTest::newRow("exits at once") << QByteArray("exit 3") << Failure::Crashed;
    QTest::newRow("killed by a signal") << QByteArray("kill -SEGV $$") << Failure::Crashed;
    // The output begins with the bytes of "y\ny\n", which as a little-endian length make
    // 0x0a790a79, about 175 million bytes.
    QTest::newRow("answers nonsense") << QByteArray("exec yes") << Failure::BadReply;
    // The sleep holds the pipe open after the four length bytes, so the verdict must come from the
    // length itself and not from the helper's end.
    QTest::newRow("announces a 4 GB reply")
        << QByteArray("printf '\\377\\377\\377\\377'; exec sleep 60") << Failure::BadReply;
    // A well-formed frame of length 1 whose only byte, the status, is 7.
    QTest::newRow("answers with an unknown status")
        << QByteArray("printf '\\1\\0\\0\\0\\7'; exec sleep 60") << Failure::BadReply;
    // Octal 50 announces 40 bytes, but only four follow, a zero status and "abc", before the
    // script ends. The end of the process decides here, not the timeout.
    QTest::newRow("cut off inside its answer")
        << QByteArray("printf '\\50\\0\\0\\0\\0abc'") << Failure::Crashed;
    // An empty script means that no file is written at all.
    QTest::newRow("no helper") << QByteArray() << Failure::HelperMissing;
}

void TestHelpHelper::failingHelperIsGivenUp()
{
    QFETCH(QByteArray, script);
    QFETCH(Failure, failure);
    // Only the character code of the tag's first letter goes into the name, so rows share paths:
    // "never answers" and "no helper" both use helper-110.
    const QString path = m_dir.filePath(u"helper-"_s + QString::number(QTest::currentDataTag()[0]));
    // Without this the "no helper" row would find the sleeping script of "never answers" and time
    // out instead of missing its helper.
    QFile::remove(path);
    if (!script.isEmpty())
        QVERIFY(!writeScript(path, script).isEmpty());

    ChmClient client(path);
    // Short, so the silent helper is given up quickly; the bound of 10 seconds below still lies
    // well under the scripts' 60 second sleeps.
    client.setTimeout(std::chrono::milliseconds(300));
    QList<Failure> reported;
    connect(&client, &ChmClient::failed, this, [&](Failure f) { reported << f; });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(client.open(m_sample), ChmClient::Opened::Failed);
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(client.failure(), failure);
    // One failure is signalled once. The requests that follow come back empty and must not signal
    // it again, which the last check confirms.
    QCOMPARE(reported, QList<Failure> { failure });
    QVERIFY(!client.isOpen());
    QVERIFY(!client.read(u"index.html"_s));
    QVERIFY(client.objectPaths().isEmpty());
    QCOMPARE(reported.size(), 1);
}

// A helper that answers the open, then ends (its processor time used up, say): the next
// request meets a closed pipe.
void TestHelpHelper::helperGoneBetweenRequests()
{
    // The doubled backslashes reach the shell as octal escapes, and its printf turns them into
    // four zero bytes, the length of a string without content.
    const QByteArray emptyInfo = "\\000\\000\\000\\000"; // one empty string
    // Octal 21 is 17: one status byte and four groups of four zero bytes. The reply is complete,
    // so the open succeeds before the script ends.
    const QString path = writeScript(m_dir.filePath(u"helper-gone"_s),
        "printf '\\021\\000\\000\\000\\000" + emptyInfo.repeated(4) + "'");
    QVERIFY(!path.isEmpty());
    ChmClient client(path);
    QCOMPARE(client.open(m_sample), ChmClient::Opened::Yes);
    QVERIFY(client.title().isEmpty());
    // Gives the script time to exit, so the read below meets a helper that is already gone.
    QTest::qWait(300);
    QVERIFY(!client.read(u"index.html"_s));
    QCOMPARE(client.failure(), Failure::Crashed);
    QVERIFY(!client.isOpen());
}

// What the user meets: Help pressed on a file that kills its reader.
void TestHelpHelper::failedFileShowsWhyInTheHelpWindow()
{
    const QString chm = damaged(u"crash"_s, { "LZXC", 12, 0 });
    QVERIFY(!chm.isEmpty());
    // The empty first argument leaves the slot without a handler for web links.
    HelpWindowSlot slot({}, helper);
    slot.show(chm);
    HelpViewer *viewer = slot.viewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->failure(), Failure::Crashed);
    QVERIFY(viewer->browser()->toPlainText().contains(u"讀取說明檔時出錯"_s));
    QVERIFY(viewer->browser()->toPlainText().contains(u"程式照常運作"_s));

    // Asked again, it tries the file afresh; the sound file shows in the same window.
    slot.show(chm);
    QCOMPARE(slot.viewer(), viewer);
    QCOMPARE(viewer->failure(), Failure::Crashed);
    slot.show(m_sample);
    QCOMPARE(slot.viewer(), viewer);
    QCOMPARE(viewer->failure(), Failure::None);
    QCOMPARE(viewer->windowTitle(), u"測試說明"_s);

    // A slot of its own, so the missing helper is met by a new window; its message has to name the
    // program that was not found.
    HelpWindowSlot noHelper({}, m_dir.filePath(u"no-such-helper"_s));
    noHelper.show(m_sample);
    QVERIFY(noHelper.viewer());
    QCOMPARE(noHelper.viewer()->failure(), Failure::HelperMissing);
    QVERIFY(noHelper.viewer()->browser()->toPlainText().contains(u"vantelle-chm"_s));
}

void TestHelpHelper::helperRunsWithinLimits()
{
    QProcess process;
    process.start(helper, {});
    QVERIFY(process.waitForStarted());
    // The limits are set first thing; a request answered means they are in place.
    process.write(chmwire::frame(chmwire::request(chmwire::Op::List)));
    QVERIFY(process.waitForReadyRead(5000));
    // The kernel shows these limits only while the process lives, so they are read before its
    // input is closed, which makes it exit with code 0.
    QFile limits(u"/proc/%1/limits"_s.arg(process.processId()));
    QVERIFY(limits.open(QIODevice::ReadOnly));
    const QByteArray text = limits.readAll();
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitCode(), 0);

    // Returns the soft limit from the line that starts with the given name, or an empty array if
    // there is none. The names contain spaces, so the value is found by its column: it starts at
    // character 26, and the hard limit follows it.
    auto soft = [&](const char *name) -> QByteArray {
        for (const QByteArray &line : text.split('\n')) {
            if (line.startsWith(name))
                return line.mid(26).simplified().split(' ').value(0);
        }
        return {};
    };
    QCOMPARE(soft("Max cpu time"), QByteArray("60"));
    QCOMPARE(soft("Max core file size"), QByteArray("0"));
#if !defined(__SANITIZE_ADDRESS__)
    QCOMPARE(soft("Max address space"), QByteArray::number(768 * 1024 * 1024));
#endif
}

void TestHelpHelper::serviceAnswersRequests()
{
    // The service is called directly, without a process or pipe, so requests go in without the
    // length that chmwire::frame puts in front.
    ChmService service;
    // The first byte of a reply is its status; the rest is the payload, which sliced(1) takes
    // below.
    auto status = [](const QByteArray &reply) { return chmwire::Status(quint8(reply.at(0))); };
    QCOMPARE(status(service.handle({})), chmwire::Status::BadRequest);
    QCOMPARE(status(service.handle("\x09x")), chmwire::Status::BadRequest);
    // No file is open yet, so this must stay ahead of the first successful Open.
    QCOMPARE(status(service.handle(chmwire::request(chmwire::Op::Read, u"index.html"_s))),
        chmwire::Status::Missing);
    QCOMPARE(status(service.handle(chmwire::request(chmwire::Op::Open, m_dir.path()))),
        chmwire::Status::Missing);

    const QByteArray opened = service.handle(chmwire::request(chmwire::Op::Open, m_sample));
    QCOMPARE(status(opened), chmwire::Status::Ok);
    const std::optional<chmwire::FileInfo> info = chmwire::decodeInfo(opened.sliced(1));
    QVERIFY(info);
    QCOMPARE(info->title, u"測試說明"_s);
    QCOMPARE(info->defaultTopic, u"/index.html"_s);
    QCOMPARE(info->contentsFile, u"/toc.hhc"_s);
    QCOMPARE(info->languageId, 0x404u);

    // Asked for in capitals on purpose: names are found whatever their case.
    const QByteArray css = service.handle(chmwire::request(chmwire::Op::Read, u"STYLE.CSS"_s));
    // The leading zero byte is the Ok status, followed by the file's bytes unchanged.
    QCOMPARE(css, QByteArray('\0' + QByteArray("h1 { color: #0000ff; }\n")));
    const QByteArray listed = service.handle(chmwire::request(chmwire::Op::List));
    const std::optional<QList<QString>> paths = chmwire::decodeList(listed.sliced(1));
    QVERIFY(paths);
    QVERIFY(paths->contains(u"/sub/Page2.html"_s));
}

void TestHelpHelper::wireRejectsDamagedReplies()
{
    const chmwire::FileInfo info { u"題"_s, u"/a.html"_s, u"/t.hhc"_s, 0x404 };
    const QByteArray encoded = chmwire::encodeInfo(info);
    QVERIFY(chmwire::decodeInfo(encoded));
    // Each shorter beginning of the encoding, from no bytes to all but the last, must be refused;
    // so must one byte too many.
    for (qsizetype cut = 0; cut < encoded.size(); ++cut)
        QVERIFY(!chmwire::decodeInfo(encoded.first(cut)));
    QVERIFY(!chmwire::decodeInfo(QByteArray(encoded + 'x')));

    const QByteArray list = chmwire::encodeList({ u"/a"_s, u"/b"_s });
    QCOMPARE(chmwire::decodeList(list), std::optional<QList<QString>>({ u"/a"_s, u"/b"_s }));
    QVERIFY(!chmwire::decodeList(list.chopped(1)));
    // A count far beyond what the bytes can hold is refused before anything is reserved.
    QVERIFY(!chmwire::decodeList(QByteArray("\xff\xff\xff\x7f", 4)));

    // A length of zero is refused, since a reply has at least its status byte.
    QVERIFY(!chmwire::frameLength(QByteArray(4, '\0')));
    QVERIFY(!chmwire::frameLength(QByteArray("\xff\xff\xff\xff", 4)));
    // The size is given because the literal holds zero bytes, at which a plain C string would end.
    QCOMPARE(chmwire::frameLength(QByteArray("\x05\0\0\0", 4)), std::optional<quint32>(5));
}

QTEST_MAIN(TestHelpHelper)
#include "tst_help_helper.moc"
