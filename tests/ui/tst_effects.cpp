// Selecting effects: code files, personal effects, and the wizard plug-in slot.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QtTest>

#include <cstdio>

#include <unistd.h>

#include "catalogue/big5.h"
#include "librarymapped.h"
#include "pluginlog.h"
#include "windowharness.h"

using namespace Qt::StringLiterals;

// Drives the main window as a user would: a test writes a catalogue and code files into a fixture
// folder, opens the window, clicks a category button and a row, then looks at the code box, the
// messages and the plug-in slot. Ordinary effects are judged by the text that arrives in the code
// box. Wizards are judged by the calls their test libraries log, by the form found in the code
// panel and by whether the library is still mapped into the process. Rows count from 0 while
// effect numbers count from 1, so row 0 stands for 001.
class TestEffects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void codeFileNames_data();
    void codeFileNames();
    void categoryFolders_data();
    void categoryFolders();
    void missingCodeFile_data();
    void missingCodeFile();
    void personalEffects_data();
    void personalEffects();
    void repeatedNotificationDoesNothing();
    void clearedSelectionKeepsState();
    void firstSelectionAfterCategoryLoad();
    void codeBoxRoundTripsBytes_data();
    void codeBoxRoundTripsBytes();
    void wizardStart_data();
    void wizardStart();
    void secondWizardReplacesFirst_data();
    void secondWizardReplacesFirst();
    void clearAndReselectRestartsWizard();
    void categorySwitchKeepsWizard();
    void ordinaryEffectClosesWizard();
    void libraryLeftMappedIsReported();
};

namespace {

// Checks the tool buttons and the matching menu actions together, so the two cannot drift apart. A
// failing QCOMPARE leaves only this helper: the test is marked failed, but its caller runs on.
void verifyOutputCommandsEnabled(const WindowHarness &h, bool enabled)
{
    for (const char *name : { "SpeedButton_Preview", "SpeedButton_Copy", "SpeedButton_Save" })
        QCOMPARE(h.child(name)->isEnabled(), enabled);
    for (const char *name : { "Code_Preview", "Code_CopyAll", "Code_Save" })
        QCOMPARE(h.window->findChild<QAction *>(QLatin1String(name))->isEnabled(), enabled);
}

// Looks the form up by object name below the code panel. Null means that no form is there, which
// is what the tests expect once a wizard is closed or has failed to start.
QWidget *pluginForm(const WindowHarness &h)
{
    return h.child("Panel_Code")->findChild<QWidget *>(u"TestPluginForm"_s);
}

// [Good]: a row per wizard library name given, then a plain effect with code in system/.
void writeWizards(const Fixture &fx, const QStringList &libraries)
{
    // One more than the libraries, for the plain effect at the end.
    QString ini = u"[Good]\nNumber=%1\n"_s.arg(libraries.size() + 1);
    // For recorder.vrn in first place this gives "Good001=1|精靈1|0|recorder.vrn|". The leading 1
    // marks a wizard, where the plain rows have 0. The two zeros are fixed text, so keys keep
    // three digits for up to nine rows.
    for (int i = 0; i < libraries.size(); ++i)
        ini += u"Good00%1=1|精靈%1|0|%2|\n"_s.arg(i + 1).arg(libraries[i]);
    ini += u"Good00%1=0|普通|0|\n"_s.arg(libraries.size() + 1);
    ini += u"[Time]\nNumber=1\nTime001=0|鐘|0|\n"_s;
    fx.writeText(u"system/jsp.vrn"_s, ini);
    // The number follows the libraries: one library makes the plain effect 002, two make it 003.
    fx.writeText(u"system/00%1.bos"_s.arg(libraries.size() + 1), u"plain code"_s);
    fx.writeText(u"time/001.bos"_s, u"time code"_s);
    // All of these are installed whichever rows the catalogue has, so a wizard that fails to start
    // does so for its own reason and not because its file is absent.
    for (const QString &name : { u"recorder.vrn"_s, u"recorder2.vrn"_s, u"nooutput.vrn"_s,
             u"throwing.vrn"_s, u"notalib.vrn"_s, u"versioned.vrn"_s, u"future.vrn"_s })
        fx.installPlugin(name, name);
}

} // namespace

// Numbers are padded to three digits and longer ones are not cut: 9 gives 009, 1000 stays 1000.
void TestEffects::codeFileNames_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("file");
    QTest::newRow("9") << 9 << u"time/009.bos"_s;
    QTest::newRow("10") << 10 << u"time/010.bos"_s;
    QTest::newRow("99") << 99 << u"time/099.bos"_s;
    QTest::newRow("100") << 100 << u"time/100.bos"_s;
    QTest::newRow("1000") << 1000 << u"time/1000.bos"_s;
}

void TestEffects::codeFileNames()
{
    QFETCH(int, number);
    QFETCH(QString, file);
    WindowHarness h;
    // The catalogue has a count but no records, so the file name has to come from the row number
    // alone.
    h.fx.writeText(u"system/jsp.vrn"_s, u"[Time]\nNumber=1000\n"_s);
    // The file holds its own name, so code read from another file would show.
    h.fx.writeText(file, u"code of "_s + file);
    h.open();
    h.click("ToolButton_Time");
    // Effect 9 is row 8.
    h.clickRow(number - 1);
    QCOMPARE(h.code()->toPlainText(), u"code of "_s + file);
    QVERIFY(h.seam.messages.isEmpty());
}

void TestEffects::categoryFolders_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    QTest::newRow("category 0 in system/") << u"ToolButton_Good"_s << u"system/001.bos"_s;
    QTest::newRow("category 7 in Menu/") << u"ToolButton_Menu"_s << u"Menu/001.bos"_s;
    QTest::newRow("category 8 in other/") << u"ToolButton_Other"_s << u"other/001.bos"_s;
}

void TestEffects::categoryFolders()
{
    QFETCH(QString, button);
    QFETCH(QString, file);
    WindowHarness h;
    h.fx.writeText(
        u"system/jsp.vrn"_s, u"[Good]\nNumber=1\n[Menu]\nNumber=1\n[Other]\nNumber=1\n"_s);
    h.fx.writeText(file, u"right"_s);
    // A decoy that differs from Menu/ only in case: where file names are case-sensitive, a folder
    // name put into lower case would find this text instead.
    h.fx.writeText(u"menu/001.bos"_s, u"wrong folder"_s);
    h.open();
    h.click(button.toLatin1().constData());
    h.clickRow(0);
    QCOMPARE(h.code()->toPlainText(), u"right"_s);
}

void TestEffects::missingCodeFile_data()
{
    QTest::addColumn<int>("row");
    // Row 1 is effect 002, for which no file is written. Rows 2 and 3 are 003 and 004, set up in
    // the test.
    QTest::newRow("no file") << 1;
    QTest::newRow("a directory in its place") << 2;
    QTest::newRow("far larger than any effect") << 3;
}

void TestEffects::missingCodeFile()
{
    QFETCH(int, row);
    WindowHarness h;
    // Only the first effect is a wizard, and it is not the one clicked, so a wizard state taken
    // from the wrong record would show below.
    h.fx.writeText(u"system/jsp.vrn"_s, u"[Time]\nNumber=4\nTime001=1|wizard|0|recorder.vrn|\n"_s);
    h.fx.writeText(u"time/001.bos"_s, u"first"_s);
    // Writing a file inside it makes 003.bos a directory, so the path exists but cannot be read as
    // a file.
    h.fx.write(u"time/003.bos/inner"_s, "a directory where the file should be");
    h.fx.write(u"time/004.bos"_s, QByteArray()); // sparse: the test writes nothing
    // 8 GiB. The cast comes first so that the product is worked out in 64 bits; in int it would
    // overflow.
    QVERIFY(QFile::resize(h.fx.path(u"time/004.bos"_s), qint64(8) * 1024 * 1024 * 1024));
    h.open();
    h.click("ToolButton_Time");
    h.clickRow(row);
    verifyLoadFailed(h.seam);
    QCOMPARE(h.code()->toPlainText(), QString());
    QVERIFY(!h.window->currentIsWizard());
    // A failed load leaves the box empty but does not disable the output commands.
    verifyOutputCommandsEnabled(h, true);
}

void TestEffects::personalEffects_data()
{
    QTest::addColumn<QString>("record"); // %1 stands for the fixture folder
    QTest::addColumn<QString>("code"); // expected code box; empty: the failure message
    QTest::newRow("absolute path") << u"0|mine|0|%1/own/clock.txt|"_s << u"my clock"_s;
    QTest::newRow("missing file") << u"0|mine|0|%1/own/none.txt|"_s << QString();
    QTest::newRow("empty path") << u"0|mine|0||"_s << QString();
    // A null record, unlike an empty one, makes the test leave out the Personal001 line
    // altogether.
    QTest::newRow("missing key") << QString() << QString();
}

void TestEffects::personalEffects()
{
    QFETCH(QString, record);
    QFETCH(QString, code);
    WindowHarness h;
    QString ini = u"[Personal]\nNumber=1\n"_s;
    // Tests for null rather than empty, to tell a missing key from a record without text. The
    // marker is filled in here because the fixture folder is known only at run time.
    if (!record.isNull())
        ini += u"Personal001="_s + QString(record).replace(u"%1"_s, h.fx.root()) + u'\n';
    h.fx.writeText(u"system/personal.vrn"_s, ini);
    h.fx.writeText(u"own/clock.txt"_s, u"my clock"_s);
    // A catalogue section named Personal is never read.
    h.fx.writeText(u"system/jsp.vrn"_s, u"[Personal]\nNumber=5\n"_s);
    h.open();
    h.click("ToolButton_Personal");
    // The count is 1, as in personal.vrn, not the 5 of the section in jsp.vrn. It holds even when
    // the record itself is missing.
    QCOMPARE(h.rowCount(), 1);
    h.clickRow(0);
    QCOMPARE(h.code()->toPlainText(), code);
    if (code.isEmpty())
        verifyLoadFailed(h.seam);
    else
        QVERIFY(h.seam.messages.isEmpty());
    QVERIFY(!h.window->currentIsWizard());
}

void TestEffects::repeatedNotificationDoesNothing()
{
    WindowHarness h;
    h.fx.writeText(u"system/jsp.vrn"_s, u"[Time]\nNumber=1\n"_s);
    h.fx.writeText(u"time/001.bos"_s, u"before"_s);
    h.open();
    h.click("ToolButton_Time");
    h.clickRow(0);
    h.fx.writeText(u"time/001.bos"_s, u"after"_s);
    // File and box now differ both from each other and from the first text: a second read would
    // put "after" in place of "edited".
    h.code()->setPlainText(u"edited"_s);
    // Calls the handler directly, as a notification that arrives without a change of selection.
    h.window->ListView_JspNameChange();
    h.clickRow(0); // the row already selected: no change
    QCOMPARE(h.code()->toPlainText(), u"edited"_s);
    QVERIFY(h.seam.messages.isEmpty());
}

void TestEffects::clearedSelectionKeepsState()
{
    WindowHarness h;
    h.fx.writeText(u"system/jsp.vrn"_s, u"[Time]\nNumber=1\n"_s);
    h.fx.writeText(u"time/001.bos"_s, u"before"_s);
    h.open();
    h.click("ToolButton_Time");
    h.clickRow(0);
    h.fx.writeText(u"time/001.bos"_s, u"after"_s);
    h.clearSelection();
    // Effect numbers start at 1, so 0 stands for no selection. The code stays in the box all the
    // same.
    QCOMPARE(h.window->lastItemNumber(), 0);
    QCOMPARE(h.code()->toPlainText(), u"before"_s);
    // With the last number back at 0 the same row counts as a change, unlike a click on a row that
    // is still selected.
    h.clickRow(0); // handled anew: the file is read again
    QCOMPARE(h.code()->toPlainText(), u"after"_s);
}

void TestEffects::firstSelectionAfterCategoryLoad()
{
    WindowHarness h;
    h.fx.writeText(u"system/jsp.vrn"_s, u"[Time]\nNumber=1\n[Mouse]\nNumber=1\n"_s);
    h.fx.writeText(u"time/001.bos"_s, u"time"_s);
    h.fx.writeText(u"mouse/001.bos"_s, u"mouse"_s);
    h.open();
    h.click("ToolButton_Time");
    h.clickRow(0);
    h.click("ToolButton_Mouse");
    QCOMPARE(h.code()->toPlainText(), u"time"_s); // a category change keeps the code box
    // Row 0 was also the last one handled in the other category. The new list must not take it for
    // a repeated notification.
    h.clickRow(0);
    QCOMPARE(h.code()->toPlainText(), u"mouse"_s);
}

void TestEffects::codeBoxRoundTripsBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A page that declares Big5 is written as it was read. Big5 text, 四 and 育 (second
    // byte '|'), bytes that are no Big5, a lead byte cut off.
    const QByteArray declaration = "<meta charset=\"big5\">\r\n";
    // Invalid bytes must survive decoding and encoding unchanged, and the last line, which has no
    // line end, must not gain one.
    const QByteArray sample = "<p>\xA4\xA4\xA4\xE5 \xA5\x7C \xA8\x7C</p>\r\n"
                              "\x80\xFF\xA1\x30 \xC8\xA4\r\n"
                              "\r\n"
                              "last line \xA4";
    QTest::newRow("small") << declaration + sample;
    // Long texts go into the box in groups of lines: they must come out the same.
    QByteArray large;
    // Grows to at least 307,200 bytes. The blank line after every seventh row, from row 0 on,
    // keeps the lines from being all alike, so one that is lost or moved at the edge of a group
    // shows up.
    for (int i = 0; large.size() < 300 * 1024; ++i)
        large += "<div id=\"n" + QByteArray::number(i) + "\">\xA4\xA4\xA4\xE5 \xA5\x7C</div>\r\n"
            + (i % 7 == 0 ? "\r\n" : "");
    QTest::newRow("300 KB") << declaration + large + sample;
}

void TestEffects::codeBoxRoundTripsBytes()
{
    QFETCH(QByteArray, bytes);
    WindowHarness h;
    h.fx.writeText(u"system/jsp.vrn"_s, u"[Time]\nNumber=1\n"_s);
    h.fx.write(u"time/001.bos"_s, bytes);
    h.open();
    h.click("ToolButton_Time");
    h.clickRow(0);
    // Looks at the decoded text first: the byte comparison alone would also pass if the box showed
    // wrong characters that happen to encode back.
    QVERIFY(h.code()->toPlainText().contains(u"中文 四"_s));
    // The box gives its lines with LF, while the file has CRLF, so encode() has to put the CR back
    // as well.
    QCOMPARE(vantelle::big5::encode(h.code()->toPlainText()), bytes);
    // What leaves the box is the same bytes: the preview file and the clipboard.
    h.click("SpeedButton_Preview");
    // The page already declares Big5, so the preview adds no declaration of its own.
    QCOMPARE(h.fx.read(u"images/example.htm"_s), bytes);
    h.click("SpeedButton_Copy");
    QCOMPARE(vantelle::big5::encode(QApplication::clipboard()->text()), bytes);
}

void TestEffects::wizardStart_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<bool>("started");
    QTest::newRow("all three exports") << u"recorder.vrn"_s << true;
    QTest::newRow("interface version 1 declared") << u"versioned.vrn"_s << true;
    QTest::newRow("newer interface version") << u"future.vrn"_s << false;
    QTest::newRow("no OutputCode") << u"nooutput.vrn"_s << false;
    QTest::newRow("not a library") << u"notalib.vrn"_s << false;
    QTest::newRow("missing file") << u"absent.vrn"_s << false;
    QTest::newRow("ShowForm throws") << u"throwing.vrn"_s << false;
    // A good copy of the library lies at this place, so only the path can be the reason for
    // refusing it. The same goes for the absolute path below.
    QTest::newRow("path outside system/") << u"../recorder.vrn"_s << false;
    QTest::newRow("absolute path") << u"%1/recorder.vrn"_s << false;
}

void TestEffects::wizardStart()
{
    QFETCH(QString, library);
    QFETCH(bool, started);
    // Declared before the harness and so destroyed after it: the log is still there if closing the
    // window closes a wizard.
    PluginLog log;
    WindowHarness h;
    // Changes only the row with the absolute path; the other names have no marker.
    library.replace(u"%1"_s, h.fx.root());
    writeWizards(h.fx, { library });
    h.fx.installPlugin(u"recorder.vrn"_s, u"../recorder.vrn"_s); // beside system/, for the escapes
    h.open();
    h.clickRow(0);
    // The effect counts as a wizard by its record, even if its library could not be started.
    QVERIFY(h.window->currentIsWizard());
    QCOMPARE(h.window->pluginSlot().shown(), started);
    QCOMPARE(h.code()->toPlainText(), QString());
    verifyOutputCommandsEnabled(h, true);
    if (started) {
        QVERIFY(h.seam.messages.isEmpty());
        QVERIFY(pluginForm(h) && pluginForm(h)->isVisible());
        // ShowForm must be the one call logged so far, under the library's own name: versioned.vrn
        // gives "versioned ShowForm".
        QCOMPARE(log.calls(), QStringList { QFileInfo(library).baseName() + u" ShowForm"_s });
    } else {
        verifyLoadFailed(h.seam);
        QVERIFY(!pluginForm(h));
        QVERIFY(!libraryMapped(h.fx.path(u"system/"_s + library)));
        // Covers the copy beside system/, which both escape rows point to.
        QVERIFY(!libraryMapped(h.fx.path(u"recorder.vrn"_s)));
        QVERIFY(!log.calls().contains(u"recorder ShowForm"_s));
        // A ShowForm that threw still gets its one CloseForm (the SDK header says so).
        if (library == u"throwing.vrn")
            QCOMPARE(
                log.calls(), (QStringList { u"throwing ShowForm"_s, u"throwing CloseForm"_s }));
        // The version must be refused before ShowForm is reached, not after it.
        QVERIFY(!log.calls().contains(u"future ShowForm"_s));
    }
    // Whatever happened, an ordinary effect is shown as usual afterwards.
    h.clickRow(1);
    // The one library takes row 0, so row 1 is the plain effect read from system/002.bos.
    QCOMPARE(h.code()->toPlainText(), u"plain code"_s);
    QVERIFY(!h.window->pluginSlot().shown());
    QVERIFY(!pluginForm(h));
}

void TestEffects::secondWizardReplacesFirst_data()
{
    QTest::addColumn<QString>("second");
    QTest::newRow("other library") << u"recorder2.vrn"_s;
    QTest::newRow("same library") << u"recorder.vrn"_s;
}

void TestEffects::secondWizardReplacesFirst()
{
    QFETCH(QString, second);
    PluginLog log;
    WindowHarness h;
    writeWizards(h.fx, { u"recorder.vrn"_s, second });
    h.open();
    h.clickRow(0);
    h.clickRow(1);
    // Cuts off ".vrn", since the log and the form use the bare library name.
    const QString name = second.chopped(4);
    // The order matters: the first wizard must be closed before the second is shown, also when
    // both come from the same library.
    QCOMPARE(log.calls(),
        (QStringList { u"recorder ShowForm"_s, u"recorder CloseForm"_s, name + u" ShowForm"_s }));
    // Exactly one form: the old one must be gone from the panel, not merely hidden under the new
    // one.
    QCOMPARE(h.child("Panel_Code")->findChildren<QWidget *>(u"TestPluginForm"_s).size(), 1);
    // The cast is unchecked and relies on the test form being a QLabel that shows its library's
    // name.
    QCOMPARE(static_cast<QLabel *>(pluginForm(h))->text(), name);
}

void TestEffects::clearAndReselectRestartsWizard()
{
    PluginLog log;
    WindowHarness h;
    writeWizards(h.fx, { u"recorder.vrn"_s });
    h.open();
    h.clickRow(0);
    h.clearSelection();
    // Clearing the selection alone must not close the wizard.
    QVERIFY(h.window->pluginSlot().shown());
    QVERIFY(pluginForm(h)->isVisible());
    h.clickRow(0);
    // The reselected row is handled anew: the running wizard gets its CloseForm before the second
    // ShowForm.
    QCOMPARE(log.calls(),
        (QStringList { u"recorder ShowForm"_s, u"recorder CloseForm"_s, u"recorder ShowForm"_s }));
    QVERIFY(h.window->pluginSlot().shown());
}

void TestEffects::categorySwitchKeepsWizard()
{
    PluginLog log;
    WindowHarness h;
    writeWizards(h.fx, { u"recorder.vrn"_s });
    h.open();
    h.clickRow(0);
    h.click("ToolButton_Time");
    QVERIFY(h.window->pluginSlot().shown());
    QVERIFY(h.window->currentIsWizard());
    QVERIFY(pluginForm(h)->isVisible());
    // No CloseForm and no second ShowForm: switching the list does not touch the wizard.
    QCOMPARE(log.calls(), QStringList { u"recorder ShowForm"_s });
}

void TestEffects::ordinaryEffectClosesWizard()
{
    PluginLog log;
    WindowHarness h;
    writeWizards(h.fx, { u"recorder.vrn"_s });
    h.open();
    h.clickRow(0);
    h.click("ToolButton_Time");
    // The category click before this leaves the wizard open; choosing an ordinary effect is what
    // closes it.
    h.clickRow(0);
    QCOMPARE(log.calls(), (QStringList { u"recorder ShowForm"_s, u"recorder CloseForm"_s }));
    QCOMPARE(h.code()->toPlainText(), u"time code"_s);
    QVERIFY(!h.window->currentIsWizard());
    QVERIFY(!pluginForm(h));
    // After CloseForm the library itself must be unloaded too, not just its form removed.
    QVERIFY(!libraryMapped(h.fx.path(u"system/recorder.vrn"_s)));
}

void TestEffects::libraryLeftMappedIsReported()
{
    WindowHarness h;
    writeWizards(h.fx, { u"pinned.vrn"_s, u"recorder.vrn"_s });
    // Installed here because writeWizards() does not include it in its list.
    h.fx.installPlugin(u"pinned.vrn"_s, u"pinned.vrn"_s);
    h.open();
    QTemporaryFile err;
    QVERIFY(err.open());
    // Standard error goes to the file while the two wizards are closed.
    std::fflush(stderr);
    // Keeps the real standard error for the way back. Until it is restored there must be no
    // QVERIFY or QCOMPARE: a failing one returns at once and would leave the output going to the
    // file.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(err.handle(), STDERR_FILENO);
    h.clickRow(0);
    h.clickRow(1); // closes the pinned wizard
    h.clickRow(2); // closes the well-built one
    // Pushes out what is still buffered while descriptor 2 points to the file; later it would end
    // up on the real standard error.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    QVERIFY(err.seek(0)); // the writes through descriptor 2 moved the shared offset
    const QByteArray said = err.readAll();

    const QString pinned = h.fx.path(u"system/pinned.vrn"_s);
    QVERIFY(libraryMapped(pinned)); // what the message is about
    QVERIFY2(
        said.contains(QByteArray(QFile::encodeName(pinned) + " is still mapped after dlclose")),
        said.constData());
    // The second library unloads as it should, so it must not be named. On a failure the captured
    // text is printed.
    QVERIFY2(!said.contains("recorder.vrn"), said.constData());
}

QTEST_MAIN(TestEffects)
#include "tst_effects.moc"
