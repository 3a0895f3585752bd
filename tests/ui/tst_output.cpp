// Preview, Copy and Save with images, driven through the window.
#include <QApplication>
#include <QClipboard>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "catalogue/big5.h"
#include "catalogue/records.h"
#include "pluginlog.h"
#include "ui/form_main.h"
#include "windowharness.h"

using namespace Qt::StringLiterals;

// Drives the main window as a user would, with clicks and triggered actions, and checks what
// Preview, Copy and Save leave behind. Every test builds its own WindowHarness, so files, window
// and recorded requests start fresh; catalogue files are written before open(). Outcomes are read
// from three places: bytes under h.fx, the clipboard, and h.seam, which records opened pages,
// message boxes and save dialogs. Answers for dialogs must be queued in h.seam before the click
// that needs them.
class TestOutput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in declaration order; a slot ending in _data only fills the table
    // for the test of the same name.
    void previewAfterStartUp();
    void previewWritesTheCodeBox_data();
    void previewWritesTheCodeBox();
    void previewTakesWizardOutput();
    void previewAfterFailedWizardStart();
    void previewUnwritable();
    void copyEffect();
    void clipboardCommands();
    void pasteThenSave();
    void save_data();
    void save();
    void saveOffersLastName();
    void saveWithoutSelectionDoesNothing();
    void saveCopiesImages();
    void saveIntoReadOnlyFolder_data();
    void saveIntoReadOnlyFolder();
    void saveNeverReplacesThePageWithAnImage();
    void saveDiskFull();
    void saveBadImageCount();
    void savePersonalEffectImages();
    void outputCommandsDisabledWithBox();
};

namespace {

// Compared in full, so a change to the window's wording has to be made here too.
const QString Question = u"文件已經存在,是否覆蓋?"_s;
// What a page that declares no encoding starts with when it is written in Big5.
const QByteArray Declared = "<meta charset=\"big5\">\r\n";

// Record numbers start at 1 but clickRow counts from 0: clickRow(2) under Time picks Time003,
// whose page is time/003.bos.
void writeCatalogue(const Fixture &fx)
{
    // The third field is the image count and the image names follow it. Time001 lists three names,
    // but missing.png is never created, so a save yields only a.png and b.gif. Time002 mixes two
    // names that lead outside images/ with one ordinary name. Time003 has "x" where the count
    // belongs, for saveBadImageCount.
    fx.writeText(u"system/jsp.vrn"_s,
        u"[Good]\nNumber=2\nGood001=1|橫幅|1|a.png|recorder.vrn|\nGood002=1|壞|0|nooutput.vrn|\n"
        u"[Time]\nNumber=3\nTime001=0|鐘|3|a.png|missing.png|b.gif|\n"
        u"Time002=0|escape|3|../secret.png|/etc/passwd|a.png|\nTime003=0|bad|x|a.png|\n"_s);
    fx.writeText(u"time/001.bos"_s, u"<p>鐘</p>"_s);
    fx.writeText(u"time/002.bos"_s, u"escape"_s);
    fx.writeText(u"time/003.bos"_s, u"bad count"_s);
    fx.write(u"images/a.png"_s, "image a");
    fx.write(u"images/b.gif"_s, "image b");
    // Lies one level above images/, exactly where ../secret.png in Time002 leads.
    fx.write(u"secret.png"_s, "not for copying");
    fx.installPlugin(u"recorder.vrn"_s, u"recorder.vrn"_s);
    fx.installPlugin(u"nooutput.vrn"_s, u"nooutput.vrn"_s);
}

// Raw Big5 bytes, not UTF-8. A5 7C is 四, whose second byte equals ASCII '|', so byte-wise handling
// of that character would split it. The space after \x7C also matters: a hex digit there would be
// read as part of the escape.
const QByteArray WizardCode = "<p>\xA5\x7C from recorder</p>\r\n<p>second line</p>";

} // namespace

// No row is clicked, so the box still holds the welcome text and that is what gets written. The
// page goes into images/, where a browser resolves relative image names.
void TestOutput::previewAfterStartUp()
{
    WindowHarness h;
    writeCatalogue(h.fx);
    h.open();
    h.click("SpeedButton_Preview");
    const QString file = h.fx.path(u"images/example.htm"_s);
    QCOMPARE(h.fx.read(u"images/example.htm"_s),
        Declared + vantelle::big5::encode(vantelle::ui::welcomeText()));
    QCOMPARE(h.seam.opened.size(), 1);
    QCOMPARE(h.seam.opened[0].url, QUrl::fromLocalFile(file));
    QCOMPARE(h.seam.opened[0].show, vantelle::platform::ShowCommand::Maximized);
    QCOMPARE(h.seam.opened[0].owner, h.window.get());
}

void TestOutput::previewWritesTheCodeBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // The expected bytes leave out Declared, which the test adds in front.
    QTest::newRow("edited text, LF becomes CR LF")
        << u"line 1\nline 2"_s << QByteArray("line 1\r\nline 2");
    QTest::newRow("Big5 with 四") << u"四育中"_s << QByteArray("\xA5\x7C\xA8\x7C\xA4\xA4");
    QTest::newRow("empty box") << QString() << QByteArray();
    // Characters outside Big5 become decimal references: U+1F600 is 128512 and U+4EEC is 20204.
    // The emoji takes two UTF-16 units but must give one reference, not two.
    QTest::newRow("no Big5 for it") << u"😀们"_s << QByteArray("&#128512;&#20204;");
}

void TestOutput::previewWritesTheCodeBox()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    WindowHarness h;
    writeCatalogue(h.fx);
    // These 40 bytes must vanish completely. The empty box writes just the 23 bytes of Declared,
    // so a file that was overwritten without being truncated would fail the comparison.
    h.fx.write(u"images/example.htm"_s, "an earlier preview, longer than the next");
    h.open();
    h.code()->setPlainText(text);
    h.trigger("Code_Preview");
    QCOMPARE(h.fx.read(u"images/example.htm"_s), Declared + bytes);
    QCOMPARE(h.seam.opened.size(), 1);
}

// Switching to the Time list doesn't end the wizard's role: Preview still asks it for code, puts
// that into the box and writes it to the file.
void TestOutput::previewTakesWizardOutput()
{
    PluginLog log;
    WindowHarness h;
    writeCatalogue(h.fx);
    h.open();
    h.clickRow(0);
    h.click("ToolButton_Time"); // the wizard stays loaded and answers
    h.click("SpeedButton_Preview");
    QCOMPARE(h.fx.read(u"images/example.htm"_s), Declared + WizardCode);
    // The text box holds bare LF as its line break while the wizard delivers CR LF, hence the
    // replacement before comparing.
    QCOMPARE(
        h.code()->toPlainText(), vantelle::big5::decode(WizardCode).replace(u"\r\n"_s, u"\n"_s));
    QVERIFY(log.calls().contains(u"recorder OutputCode"_s));
}

// When a wizard failed to start there is no output to fetch, so Preview must use the box as it
// stands and not wipe what was typed.
void TestOutput::previewAfterFailedWizardStart()
{
    WindowHarness h;
    writeCatalogue(h.fx);
    h.open();
    h.clickRow(1); // nooutput.vrn: failed start
    h.seam.messages.clear();
    h.code()->setPlainText(u"typed after the failure"_s);
    h.click("SpeedButton_Preview");
    // Makes sure the selection still counts as a wizard; otherwise the text would survive simply
    // because no wizard was involved.
    QVERIFY(h.window->currentIsWizard());
    QCOMPARE(h.code()->toPlainText(), u"typed after the failure"_s);
    QCOMPARE(h.fx.read(u"images/example.htm"_s), Declared + "typed after the failure");
}

void TestOutput::previewUnwritable()
{
    WindowHarness h;
    h.open();
    // Removed after open(), so that only the preview's own write finds the folder gone. The
    // failure must give one error box naming the file, and no page may be opened.
    QDir(h.fx.path(u"images"_s)).removeRecursively();
    h.click("SpeedButton_Preview");
    QCOMPARE(h.seam.opened.size(), 0);
    QCOMPARE(h.seam.messages.size(), 1);
    QCOMPARE(h.seam.messages[0].caption, u"警告"_s);
    QCOMPARE(h.seam.messages[0].style, ErrorBox);
    QVERIFY(h.seam.messages[0].text.contains(h.fx.path(u"images/example.htm"_s)));
}

void TestOutput::copyEffect()
{
    PluginLog log;
    WindowHarness h;
    writeCatalogue(h.fx);
    h.open();
    h.click("SpeedButton_Copy");
    QCOMPARE(QApplication::clipboard()->text(), h.code()->toPlainText());
    QVERIFY(h.code()->toPlainText().startsWith(u"歡迎使用"_s));
    // Copy leaves the whole text selected. Sizes are compared because selectedText() returns
    // U+2029 where toPlainText() has a line feed.
    QCOMPARE(h.code()->textCursor().selectedText().size(), h.code()->toPlainText().size());

    // With a wizard selected, copying first fetches its output, so the clipboard and the box both
    // end up with the decoded code.
    h.clickRow(0);
    h.trigger("Code_CopyAll");
    QCOMPARE(QApplication::clipboard()->text(), u"<p>四 from recorder</p>\n<p>second line</p>"_s);
    QCOMPARE(h.code()->toPlainText(), QApplication::clipboard()->text());
}

void TestOutput::clipboardCommands()
{
    WindowHarness h;
    h.open();
    h.code()->setPlainText(u"abcdef"_s);
    QTextCursor cursor = h.code()->textCursor();
    // Positions lie between characters: 1 to 3 in "abcdef" selects "bc". Cutting it leaves "adef",
    // where 3 to 4 selects "f"; pasting over that gives "adebc".
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so a selection made on it has no effect until it is set back.
    h.code()->setTextCursor(cursor);
    h.trigger("Code_Copy");
    QCOMPARE(QApplication::clipboard()->text(), u"bc"_s);
    h.trigger("Code_Cut");
    QCOMPARE(h.code()->toPlainText(), u"adef"_s);
    cursor = h.code()->textCursor();
    cursor.setPosition(3);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    h.code()->setTextCursor(cursor);
    h.trigger("Code_Paste");
    QCOMPARE(h.code()->toPlainText(), u"adebc"_s);
}

// Save has to take the edited box, not read time/001.bos again.
void TestOutput::pasteThenSave()
{
    WindowHarness h;
    writeCatalogue(h.fx);
    h.open();
    h.click("ToolButton_Time");
    h.clickRow(0);
    QApplication::clipboard()->setText(u"<b>貼上</b>"_s);
    // Paste replaces the selection, so everything must be selected for the old page to disappear.
    h.code()->selectAll();
    h.trigger("Code_Paste");
    h.seam.saveAnswers.enqueue(h.fx.path(u"out/page"_s));
    QDir().mkpath(h.fx.path(u"out"_s));
    h.click("SpeedButton_Save");
    QCOMPARE(h.fx.read(u"out/page.htm"_s), Declared + vantelle::big5::encode(u"<b>貼上</b>"_s));
}

// A name ending in .htm or .html, in any letter case, is kept; any other gets .htm appended to the
// whole name, so "a.txt" becomes "a.txt.htm" and "a." becomes "a..htm".
void TestOutput::save_data()
{
    QTest::addColumn<QString>("chosen"); // the name the dialog returns, in out/
    QTest::addColumn<QStringList>("before"); // files in out/ before saving
    QTest::addColumn<int>("answer"); // 0: no question expected
    QTest::addColumn<QString>("written"); // the file written, empty for none
    QTest::addColumn<QStringList>("kept"); // files left as they were
    const int yes = vantelle::platform::IdYes, no = vantelle::platform::IdNo;
    QTest::newRow("typed a") << u"a"_s << QStringList {} << 0 << u"a.htm"_s << QStringList {};
    QTest::newRow("a.html kept") << u"a.html"_s << QStringList {} << 0 << u"a.html"_s
                                 << QStringList {};
    QTest::newRow("A.HTM kept") << u"A.HTM"_s << QStringList {} << 0 << u"A.HTM"_s
                                << QStringList {};
    QTest::newRow("a.Html kept") << u"a.Html"_s << QStringList {} << 0 << u"a.Html"_s
                                 << QStringList {};
    QTest::newRow("a.txt appends")
        << u"a.txt"_s << QStringList {} << 0 << u"a.txt.htm"_s << QStringList {};
    QTest::newRow("a. appends") << u"a."_s << QStringList {} << 0 << u"a..htm"_s << QStringList {};
    QTest::newRow("a.html exists, yes")
        << u"a.html"_s << QStringList { u"a.html"_s } << yes << u"a.html"_s << QStringList {};
    // The question depends on the final name alone. Here a.html is free, so its neighbour
    // a.html.htm must cause neither a question nor a change.
    QTest::newRow("a.html beside a.html.htm") << u"a.html"_s << QStringList { u"a.html.htm"_s } << 0
                                              << u"a.html"_s << QStringList { u"a.html.htm"_s };
    QTest::newRow("page.htm new") << u"page.htm"_s << QStringList {} << 0 << u"page.htm"_s
                                  << QStringList {};
    QTest::newRow("page.htm exists, yes")
        << u"page.htm"_s << QStringList { u"page.htm"_s } << yes << u"page.htm"_s << QStringList {};
    QTest::newRow("page.htm exists, no") << u"page.htm"_s << QStringList { u"page.htm"_s } << no
                                         << QString() << QStringList { u"page.htm"_s };
    // The typed name exists, but the file to be written is notes.htm, which doesn't, so nothing is
    // asked.
    QTest::newRow("notes beside notes.htm kept") << u"notes"_s << QStringList { u"notes"_s } << 0
                                                 << u"notes.htm"_s << QStringList { u"notes"_s };
    QTest::newRow("notes.htm exists, yes keeps notes")
        << u"notes"_s << QStringList { u"notes"_s, u"notes.htm"_s } << yes << u"notes.htm"_s
        << QStringList { u"notes"_s };
    QTest::newRow("page.htm.htm untouched")
        << u"page.htm"_s << QStringList { u"page.htm.htm"_s } << 0 << u"page.htm"_s
        << QStringList { u"page.htm.htm"_s };
}

void TestOutput::save()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, before);
    QFETCH(int, answer);
    QFETCH(QString, written);
    QFETCH(QStringList, kept);
    WindowHarness h;
    writeCatalogue(h.fx);
    // Each earlier file contains its own name, so a file that was overwritten or swapped with
    // another is noticed.
    for (const QString &f : before)
        h.fx.write(u"out/"_s + f, "old " + f.toUtf8());
    // Needed for rows with no earlier files, where the loop above writes nothing into out/.
    QDir().mkpath(h.fx.path(u"out"_s));
    h.open();
    h.click("ToolButton_Time");
    h.clickRow(0);
    h.seam.saveAnswers.enqueue(h.fx.path(u"out/"_s + chosen));
    if (answer)
        h.seam.messageAnswers.enqueue(answer);
    h.click("SpeedButton_Save");

    // Comparing the whole list also proves that the dialog was opened exactly once.
    QCOMPARE(h.seam.saveFilters, QStringList { u"網頁文件(*.htm *.html)|*.htm;*.html"_s });
    if (answer) {
        QCOMPARE(h.seam.messages.size(), 1);
        QCOMPARE(h.seam.messages[0].text, Question);
        QCOMPARE(h.seam.messages[0].caption, u"警告"_s);
        QCOMPARE(h.seam.messages[0].style, QuestionBox);
    } else {
        QVERIFY(h.seam.messages.isEmpty());
    }
    for (const QString &f : kept)
        QCOMPARE(h.fx.read(u"out/"_s + f), "old " + f.toUtf8());
    if (written.isEmpty()) {
        // Answering no must stop the images as well as the page.
        QVERIFY(!QFile::exists(h.fx.path(u"out/a.png"_s)));
    } else {
        QCOMPARE(h.fx.read(u"out/"_s + written), Declared + vantelle::big5::encode(u"<p>鐘</p>"_s));
        QCOMPARE(h.fx.read(u"out/a.png"_s), QByteArray("image a"));
    }
    // Nothing but the page, its images and the files that were there.
    QStringList expected = before + QStringList { written, u"a.png"_s, u"b.gif"_s };
    if (written.isEmpty())
        expected = before;
    // An overwritten page is in both lists: before holds page.htm and written is page.htm, yet the
    // folder has it once.
    expected.removeDuplicates();
    expected.sort();
    QCOMPARE(QDir(h.fx.path(u"out"_s)).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

// The second dialog starts from the path as chosen, "first", without the added .htm. No answer is
// queued for it, which counts as cancelling.
void TestOutput::saveOffersLastName()
{
    WindowHarness h;
    writeCatalogue(h.fx);
    h.open();
    h.click("ToolButton_Time");
    h.clickRow(0);
    h.seam.saveAnswers.enqueue(h.fx.path(u"first"_s));
    h.click("SpeedButton_Save");
    h.click("SpeedButton_Save"); // cancelled
    QCOMPARE(h.seam.saveInitialNames, (QStringList { QString(), h.fx.path(u"first"_s) }));
}

// The same clicks as in previewTakesWizardOutput, but Save needs a selected row in the current
// list. It must return before the dialog and before asking the loaded wizard for output.
void TestOutput::saveWithoutSelectionDoesNothing()
{
    PluginLog log;
    WindowHarness h;
    writeCatalogue(h.fx);
    h.open();
    h.clickRow(0); // a wizard
    h.click("ToolButton_Time");
    h.click("SpeedButton_Save");
    QVERIFY(h.seam.saveFilters.isEmpty());
    QCOMPARE(h.code()->toPlainText(), QString()); // not even the wizard's output
    QVERIFY(!log.calls().contains(u"recorder OutputCode"_s));
}

// Of Time002's three names only a.png may be copied, replacing the older one without a question.
// The two names with a path are passed over silently.
void TestOutput::saveCopiesImages()
{
    WindowHarness h;
    writeCatalogue(h.fx);
    h.fx.write(u"out/a.png"_s, "older a");
    h.open();
    h.click("ToolButton_Time");
    h.clickRow(1); // ../secret.png, /etc/passwd, a.png
    h.seam.saveAnswers.enqueue(h.fx.path(u"out/page"_s));
    h.click("SpeedButton_Save");
    QCOMPARE(h.fx.read(u"out/a.png"_s), QByteArray("image a"));
    QCOMPARE(QDir(h.fx.path(u"out"_s)).entryList(QDir::Files, QDir::Name),
        (QStringList { u"a.png"_s, u"page.htm"_s }));
    // Joined to out/, ../secret.png would land back in this folder, so only the original may be
    // found here.
    QCOMPARE(QDir(h.fx.path(QString())).entryList({ u"secret*"_s }, QDir::Files).size(), 1);
    QVERIFY(h.seam.messages.isEmpty());
}

void TestOutput::saveIntoReadOnlyFolder_data()
{
    QTest::addColumn<bool>("belowFile");
    QTest::newRow("folder mode 555") << false;
    // Fails with ENOTDIR for root too, so the failure path runs under every user.
    QTest::newRow("folder is a regular file") << true;
}

void TestOutput::saveIntoReadOnlyFolder()
{
    QFETCH(bool, belowFile);
    if (!belowFile && geteuid() == 0)
        QSKIP("root writes into read-only folders; the other row covers root");
    WindowHarness h;
    writeCatalogue(h.fx);
    if (belowFile) {
        h.fx.write(u"out"_s, "a regular file");
    } else {
        h.fx.write(u"out/page.htm"_s, "old page");
        ::chmod(QFile::encodeName(h.fx.path(u"out"_s)).constData(), 0555);
    }
    h.open();
    h.click("ToolButton_Time");
    h.clickRow(0);
    h.seam.saveAnswers.enqueue(h.fx.path(u"out/page.htm"_s));
    // Used only in the folder row; in the other row out/page.htm can't exist, so the answer stays
    // in the queue.
    h.seam.messageAnswers.enqueue(vantelle::platform::IdYes);
    h.click("SpeedButton_Save");
    if (belowFile) {
        QCOMPARE(h.fx.read(u"out"_s), QByteArray("a regular file"));
        QCOMPARE(h.seam.messages.size(), 1); // nothing to overwrite, so no question
    } else {
        ::chmod(QFile::encodeName(h.fx.path(u"out"_s)).constData(), 0755);
        QCOMPARE(h.fx.read(u"out/page.htm"_s), QByteArray("old page"));
        // First the overwrite question, then the error.
        QCOMPARE(h.seam.messages.size(), 2);
        // Images are copied only after the page has been written, so a failed page leaves none
        // behind.
        QVERIFY(!QFile::exists(h.fx.path(u"out/a.png"_s)));
    }
    QCOMPARE(h.seam.messages.last().style, ErrorBox);
    QVERIFY(h.seam.messages.last().text.contains(h.fx.path(u"out/page.htm"_s)));
}

void TestOutput::saveNeverReplacesThePageWithAnImage()
{
    WindowHarness h;
    writeCatalogue(h.fx);
    // Replaces the catalogue before open() reads it. Time001 now lists self.htm as an image, the
    // same name the page is saved under.
    h.fx.writeText(u"system/jsp.vrn"_s, u"[Time]\nNumber=1\nTime001=0|self|2|self.htm|a.png|\n"_s);
    h.fx.write(u"images/self.htm"_s, "an image file named like the page");
    h.open();
    h.click("ToolButton_Time");
    h.clickRow(0);
    h.seam.saveAnswers.enqueue(h.fx.path(u"out/self.htm"_s));
    QDir().mkpath(h.fx.path(u"out"_s));
    h.click("SpeedButton_Save");
    // The page must win over the image of its name, while the remaining image, a.png, is still
    // copied.
    QCOMPARE(h.fx.read(u"out/self.htm"_s), Declared + vantelle::big5::encode(u"<p>鐘</p>"_s));
    QCOMPARE(h.fx.read(u"out/a.png"_s), QByteArray("image a"));
}

void TestOutput::saveDiskFull()
{
    WindowHarness h;
    writeCatalogue(h.fx);
    h.fx.write(u"out/page.htm"_s, "old page");
    h.open();
    h.click("ToolButton_Time");
    h.clickRow(0);
    // 5000 characters are well beyond the 1024 bytes allowed below.
    h.code()->setPlainText(QString(5000, u'x'));
    h.seam.saveAnswers.enqueue(h.fx.path(u"out/page.htm"_s));
    h.seam.messageAnswers.enqueue(vantelle::platform::IdYes);
    // Files may not grow past 1 KB: the write fails as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG; the signal's default action
    // would end the test process.
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, because an unprivileged process can't raise its hard limit
    // again.
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    h.click("SpeedButton_Save");
    // Restored before the checks: a failing QCOMPARE returns at once and would leave the limit in
    // force for later tests and the log.
    setrlimit(RLIMIT_FSIZE, &old);
    QCOMPARE(h.fx.read(u"out/page.htm"_s), QByteArray("old page"));
    QCOMPARE(h.seam.messages.size(), 2);
    QCOMPARE(h.seam.messages[1].style, ErrorBox);
    QVERIFY(h.seam.messages[1].text.contains(h.fx.path(u"out/page.htm"_s)));
    // Hidden files are listed too, so a leftover temporary file under a dot name would be found.
    QCOMPARE(QDir(h.fx.path(u"out"_s)).entryList(QDir::Files | QDir::Hidden),
        QStringList { u"page.htm"_s });
}

void TestOutput::saveBadImageCount()
{
    WindowHarness h;
    writeCatalogue(h.fx);
    h.open();
    h.click("ToolButton_Time");
    h.clickRow(2);
    h.seam.saveAnswers.enqueue(h.fx.path(u"page"_s));
    // The slot is called directly because Qt doesn't support exceptions passing through its signal
    // delivery, as a click would require.
    QVERIFY_THROWS_EXCEPTION(vantelle::RecordCountError, h.window->SpeedButton_SaveClick());
    QCOMPARE(h.fx.read(u"page.htm"_s), Declared + "bad count"); // the page stays written
}

void TestOutput::savePersonalEffectImages()
{
    WindowHarness h;
    writeCatalogue(h.fx);
    h.fx.writeText(u"own/mine.htm"_s, u"mine"_s);
    // In a personal record the page's own path follows the images. The count of 1 covers b.gif, so
    // the next field is the path of mine.htm.
    h.fx.writeText(u"system/personal.vrn"_s,
        u"[Personal]\nNumber=1\nPersonal001=0|mine|1|b.gif|"_s + h.fx.path(u"own/mine.htm"_s)
            + u"|\n"_s);
    h.open();
    h.click("ToolButton_Personal");
    h.clickRow(0);
    h.seam.saveAnswers.enqueue(h.fx.path(u"out/mine"_s));
    QDir().mkpath(h.fx.path(u"out"_s));
    h.click("SpeedButton_Save");
    QCOMPARE(h.fx.read(u"out/mine.htm"_s), Declared + "mine");
    QCOMPARE(h.fx.read(u"out/b.gif"_s), QByteArray("image b"));
}

void TestOutput::outputCommandsDisabledWithBox()
{
    WindowHarness h;
    writeCatalogue(h.fx);
    h.fx.installPlugin(u"nooutput.vrn"_s, u"personaladd.vrn"_s);
    h.open();
    h.trigger("Personal_Jsp");
    // Checked first, since disabled buttons prove nothing about the box unless it is really
    // showing.
    QVERIFY(h.window->pluginSlot().shown());
    for (const char *name : { "SpeedButton_Preview", "SpeedButton_Copy", "SpeedButton_Save" })
        QVERIFY(!h.child(name)->isEnabled());
    // These act on the text box alone, so they stay available while the effect commands are off.
    for (const char *name : { "Code_Copy", "Code_Paste", "Code_Cut" })
        QVERIFY(h.window->findChild<QAction *>(QLatin1String(name))->isEnabled());
}

// Creates the QApplication that widgets and clipboard need. The moc file is included below because
// the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestOutput)
#include "tst_output.moc"
