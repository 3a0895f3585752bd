/*
 * Drives the personal effects box through its widgets and compares the outcome in the widgets, in
 * the prompter's log and in the files as the host reads them. Box seeds a catalogue through a
 * PersonalStore, then opens the form in a panel over the same folder. A test queues its answers
 * before the action that needs them, since the form asks while it handles that action. Deleting
 * the form is how the box is closed; the catalogue and the log stay behind for inspection, and
 * open() puts a new form over the same files.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <sys/stat.h>

#include "catalogue.h"
#include "catalogue/charset.h"
#include "fakeprompter.h"
#include "personalboxform.h"
#include "personalstore.h"
#include "settings/usersettings.h"

using namespace Qt::Literals::StringLiterals;
using namespace vantelle;
using vantelle::personalbox::PersonalBoxForm;
using vantelle::personalbox::PersonalStore;
using SaveChoice = vantelle::personalbox::Prompter::SaveChoice;

namespace {

// The box in a panel of the host's size, over a catalogue of its own.
class Box
{
public:
    // The index bytes are written before the store loads them, and the effects are added before
    // the form opens, so the form finds both. An effect named A gets the code "code of A", which
    // later checks rely on. With no arguments no index file is made, and the box starts without
    // one.
    explicit Box(const QStringList &effects = {}, const QByteArray &index = {})
    {
        if (!index.isEmpty())
            catalogue.writeIndex(index);
        PersonalStore seed(catalogue.exeDir());
        seed.load();
        for (const QString &name : effects)
            seed.add(name, u"code of "_s + name);
        panel.resize(486, 367);
        open();
        // Children of a hidden panel are not visible, so without this the bounds check in
        // fillsThePanelAndFollowsIt would skip them all.
        panel.show();
    }
    // As the host does it: CloseForm deletes the form, a later ShowForm makes a new one.
    void open()
    {
        form
            = new PersonalBoxForm(&panel, catalogue.exeDir(), std::make_unique<FakePrompter>(&log));
    }
    // The old form has to be gone before the new one loads, because closing is what leaves a draft
    // for the next form to take up.
    void reopen()
    {
        delete form;
        open();
    }

    // Searches the panel's whole tree by object name. A misspelt name ends the run with a message,
    // where a null pointer would crash in the caller without saying which widget was meant.
    template <typename T> T *find(const char *name) const
    {
        T *widget = panel.findChild<T *>(QLatin1StringView(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    QListWidget *list() const { return find<QListWidget>("ListWidget_Effects"); }
    QLineEdit *name() const { return find<QLineEdit>("LineEdit_Name"); }
    QPlainTextEdit *code() const { return find<QPlainTextEdit>("PlainTextEdit_Code"); }
    QPushButton *button(const char *objectName) const { return find<QPushButton>(objectName); }
    void click(const char *objectName) const
    {
        QPushButton *b = button(objectName);
        // A disabled button ignores the click, and the test would then fail further on for no
        // visible reason; this names the button at once.
        QVERIFY2(b->isEnabled(), objectName);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QStringList rows() const
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts.append(list()->item(i)->text());
        return texts;
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // panel takes down a form still in it while the catalogue and the log exist; a closing form
    // may write a draft into the one and ask through the other.
    Catalogue catalogue;
    FakePrompter::Log log;
    QWidget panel;
    // Owned by the panel as its child, yet it may be deleted directly, since Qt then removes it
    // from its parent. Tests that do so set it to null until open() is called.
    PersonalBoxForm *form = nullptr;
};

// Key events one character at a time: keyClicks cannot type Chinese.
void type(QWidget *widget, const QString &text)
{
    // Goes by UTF-16 units, which suits the names typed here; a character beyond U+FFFF would
    // arrive as two separate halves.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), {});
}

} // namespace

// Each test works over a Box or Catalogue of its own, so stored effects do not carry over. The
// clipboard is shared by the whole process, and the test that reads it clears it first.
class TestPersonalForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fillsThePanelAndFollowsIt();
    void addsAnEffect();
    void refusesABadName();
    void asksAboutUnsavedEdits_data();
    void asksAboutUnsavedEdits();
    void deleteAsksFirst();
    void moveFollowsTheEndsAndKeepsEdits();
    void importFillsTheEditor_data();
    void importFillsTheEditor();
    void importUtf8Page_data();
    void importUtf8Page();
    void importDeclaredEncoding();
    void previewOpensTheWrittenPage();
    void blankRowsAreShownAndDroppedOnSave();
    void keepsUnsavedEditsForNextTime_data();
    void keepsUnsavedEditsForNextTime();
    void offersToReloadAfterAnotherWindowsChange();
    void reportsADamagedIndex_data();
    void reportsADamagedIndex();
    void importRefusesWhatIsNoFile_data();
    void importRefusesWhatIsNoFile();
    void previewReplacesALink();
    void asksWhenNoDraftCanBeKept_data();
    void asksWhenNoDraftCanBeKept();
};

void TestPersonalForm::fillsThePanelAndFollowsIt()
{
    Box box({ u"跑馬燈"_s, u"滑鼠跟隨的星星"_s, u"Clock"_s, u"彈出視窗"_s });
    QCOMPARE(box.form->geometry(), QRect(0, 0, 486, 367));
    QCOMPARE(box.find<QLabel>("Label_Heading")->text(), u"個人特效箱"_s);
    QCOMPARE(
        box.rows(), (QStringList { u"跑馬燈"_s, u"滑鼠跟隨的星星"_s, u"Clock"_s, u"彈出視窗"_s }));
    QCOMPARE(box.list()->currentRow(), 0);
    QCOMPARE(box.code()->toPlainText(), u"code of 跑馬燈"_s);
    // Every control lies inside the panel at its starting size.
    for (QWidget *child : box.form->findChildren<QWidget *>()) {
        if (child->isVisible())
            QVERIFY2(box.form->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }
    // Set to a file name, the variable makes this test save a picture of the panel there for
    // looking at; unset, nothing is written.
    if (const QByteArray snapshot = qgetenv("PERSONALBOX_SNAPSHOT"); !snapshot.isEmpty())
        box.panel.grab().save(QString::fromLocal8Bit(snapshot));

    // Nobody tells the form about the new size; it has to follow its parent by itself.
    box.panel.resize(640, 480);
    QCOMPARE(box.form->geometry(), QRect(0, 0, 640, 480));
}

void TestPersonalForm::addsAnEffect()
{
    Box box;
    QCOMPARE(box.list()->count(), 0);
    QVERIFY(!box.button("PushButton_Save")->isEnabled());
    type(box.name(), u"時鐘"_s);
    QTest::keyClicks(box.code(), u"<b>now</b>"_s);
    QVERIFY(box.find<QLabel>("Label_Editing")->text().contains(u"未儲存"_s));
    box.click("PushButton_Save");

    QCOMPARE(box.log.warnings, QStringList());
    QCOMPARE(box.catalogue.hostNames(), QStringList { u"時鐘"_s });
    // The code was typed without a line end, and none is added on saving.
    QCOMPARE(Catalogue::readFile(box.catalogue.hostPath(1)), QByteArray("<b>now</b>"));
    QCOMPARE(box.rows(), QStringList { u"時鐘"_s });
    QCOMPARE(box.list()->currentRow(), 0);
    QVERIFY(!box.form->hasUnsavedEdits());
    QVERIFY(box.find<QLabel>("Label_Status")->text().contains(u"個人特效"_s));

    // 新增 starts the next one with empty fields.
    box.click("PushButton_New");
    // Row -1 means nothing is selected: the fields then belong to an effect that is not stored
    // yet, and saving adds it.
    QCOMPARE(box.list()->currentRow(), -1);
    QCOMPARE(box.name()->text(), QString());
    QCOMPARE(box.code()->toPlainText(), QString());
}

void TestPersonalForm::refusesABadName()
{
    Box box;
    type(box.name(), u"四月"_s);
    QTest::keyClicks(box.code(), u"x"_s);
    box.click("PushButton_Save");
    QCOMPARE(box.log.warnings.size(), 1);
    // In Big5 四 is the bytes A5 7C, and 7C is also "|", the separator between a record's fields.
    // Stored as it is, the name would split its record in two.
    QVERIFY2(box.log.warnings[0].contains(u"「四」的 Big5 編碼含有「|」"_s),
        qPrintable(box.log.warnings[0]));
    // The box started without an index, so its absence shows that the name was refused before
    // anything was written.
    QVERIFY(!QFile::exists(box.catalogue.indexPath()));
    QCOMPARE(box.name()->text(), u"四月"_s);
    QVERIFY(box.form->hasUnsavedEdits());
}

// rowAfter tells whether the move to B went through: 1 after saving or discarding, 0 when Cancel
// puts the selection back on A.
void TestPersonalForm::asksAboutUnsavedEdits_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("storedCode");
    QTest::addColumn<int>("rowAfter");

    QTest::newRow("save") << int(SaveChoice::Save) << QByteArray("changed") << 1;
    QTest::newRow("discard") << int(SaveChoice::Discard) << QByteArray("code of A") << 1;
    QTest::newRow("cancel") << int(SaveChoice::Cancel) << QByteArray("code of A") << 0;
}

void TestPersonalForm::asksAboutUnsavedEdits()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, storedCode);
    QFETCH(int, rowAfter);

    Box box({ u"A"_s, u"B"_s });
    box.code()->selectAll();
    QTest::keyClicks(box.code(), u"changed"_s);
    // Has to be queued first, because the question comes up inside setCurrentRow below.
    box.log.saveAnswers.push_back(SaveChoice(answer));
    box.list()->setCurrentRow(1);

    QCOMPARE(box.log.questions.size(), 1);
    // The question names the effect being left, A, and not the one being selected.
    QVERIFY(box.log.questions[0].contains(u"「A」"_s));
    QCOMPARE(Catalogue::readFile(box.catalogue.hostPath(1)), storedCode);
    QCOMPARE(box.list()->currentRow(), rowAfter);
    QCOMPARE(box.code()->toPlainText(), rowAfter == 1 ? u"code of B"_s : u"changed"_s);
}

void TestPersonalForm::deleteAsksFirst()
{
    Box box({ u"A"_s, u"B"_s });
    box.list()->setCurrentRow(1);
    // Taken now, because number 2 has no record left once B is deleted.
    const QString path = box.catalogue.hostPath(2);

    box.log.confirmAnswers.push_back(false);
    box.click("PushButton_Delete");
    QCOMPARE(box.log.questions.size(), 1);
    QVERIFY(box.log.questions[0].contains(u"「B」"_s));
    QCOMPARE(box.catalogue.hostNames(), (QStringList { u"A"_s, u"B"_s }));

    box.log.confirmAnswers.push_back(true);
    box.click("PushButton_Delete");
    QCOMPARE(box.catalogue.hostNames(), QStringList { u"A"_s });
    QVERIFY(!QFile::exists(path));
    QCOMPARE(box.rows(), QStringList { u"A"_s });
    // The deleted row was the last one, so the selection falls back to the row before it and the
    // editor shows A again.
    QCOMPARE(box.list()->currentRow(), 0);
    QCOMPARE(box.name()->text(), u"A"_s);
}

void TestPersonalForm::moveFollowsTheEndsAndKeepsEdits()
{
    Box box({ u"A"_s, u"B"_s, u"C"_s });
    QVERIFY(!box.button("PushButton_Up")->isEnabled());
    QVERIFY(box.button("PushButton_Down")->isEnabled());
    // The cursor stands at the end of the loaded name, so this makes it A! without saving it.
    type(box.name(), u"!"_s);

    box.click("PushButton_Down");
    // The new order is on disk at once, but the name there is still A: moving stores the position
    // and leaves the edit in the editor.
    QCOMPARE(box.catalogue.hostNames(), (QStringList { u"B"_s, u"A"_s, u"C"_s }));
    QCOMPARE(box.list()->currentRow(), 1);
    QCOMPARE(box.name()->text(), u"A!"_s);
    QVERIFY(box.form->hasUnsavedEdits());
    QCOMPARE(box.log.questions, QStringList());

    box.click("PushButton_Down");
    QVERIFY(!box.button("PushButton_Down")->isEnabled());
    box.click("PushButton_Save");
    // The save follows the effect to its new place: A has gone from first to third, and the third
    // is the one renamed.
    QCOMPARE(box.catalogue.hostNames(), (QStringList { u"B"_s, u"C"_s, u"A!"_s }));
}

void TestPersonalForm::importFillsTheEditor_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("code");

    // None of these files declares an encoding, so the import has to tell UTF-8 from Big5 by the
    // bytes. The \r\n of the file becomes \n in the editor.
    QTest::newRow("UTF-8 script") << u"星星.js"_s << QString(u"// 四季\r\nx();"_s).toUtf8()
                                  << u"// 四季\nx();"_s;
    QTest::newRow("Big5 page") << u"clock.htm"_s << big5::encode(u"<p>時鐘</p>\n"_s)
                               << u"<p>時鐘</p>\n"_s;
    QTest::newRow("UTF-8 with its mark")
        << u"note.txt"_s << QByteArray("\xEF\xBB\xBF" + QString(u"文字"_s).toUtf8()) << u"文字"_s;
}

void TestPersonalForm::importFillsTheEditor()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, code);

    Box box;
    box.catalogue.write(u"outside/"_s + fileName, bytes);
    box.log.fileNames.push_back(box.catalogue.path(u"outside/"_s + fileName));
    box.click("PushButton_Import");
    QCOMPARE(box.code()->toPlainText(), code);
    // The name field is filled from the file name without folder or extension: 星星.js gives 星星.
    QCOMPARE(box.name()->text(), QFileInfo(fileName).completeBaseName());

    box.click("PushButton_Save");
    // The stored file is Big5 whatever encoding the imported one had.
    QCOMPARE(Catalogue::readFile(box.catalogue.hostPath(1)), big5::encode(code));
}

void TestPersonalForm::importUtf8Page_data()
{
    QTest::addColumn<bool>("utf8"); // the page encoding chosen in the settings menu
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("notes"); // what the status line says about storing it
    QTest::newRow("Big5")
        << false
        << QByteArray("<meta charset=\"big5\">\r\n<p>\xA4\xA4\xA4\xE5 &#128512;</p>\r\n"
                      "<script>alert(\"\\u{1F600}\")</script>")
        << u"儲存時，程式碼宣告的編碼「utf-8」會改為「big5」。Big5 無法容納下列字元"_s;
    // The empty byte array means that the stored file must equal the imported one, and the empty
    // notes that the status line says nothing about changes on saving.
    QTest::newRow("UTF-8") << true << QByteArray() << QString();
}

void TestPersonalForm::importUtf8Page()
{
    QFETCH(bool, utf8);
    QFETCH(QByteArray, stored);
    QFETCH(QString, notes);
    const QString text
        = u"<meta charset=\"utf-8\">\n<p>中文 😀</p>\n<script>alert(\"😀\")</script>"_s;
    const QByteArray page = QString(text).replace(u"\n"_s, u"\r\n"_s).toUtf8();
    if (stored.isEmpty())
        stored = page; // UTF-8 stays as it came
    Box box;
    // Chosen while the box is already open; the import's notes and the save below both have to go
    // by it.
    settings::UserSettings().setPageEncoding(
        utf8 ? charset::PageEncoding::Utf8 : charset::PageEncoding::Big5);
    box.catalogue.write(u"outside/page.html"_s, page);
    box.log.fileNames.push_back(box.catalogue.path(u"outside/page.html"_s));
    box.click("PushButton_Import");
    QCOMPARE(box.code()->toPlainText(), text);
    const QString status = box.find<QLabel>("Label_Status")->text();
    QVERIFY2(notes.isEmpty() ? !status.contains(u"儲存時"_s) : status.contains(notes),
        qPrintable(status));
    // The character is listed with its code point in the Big5 row, where it cannot be stored as
    // itself, and must not be mentioned in the UTF-8 row.
    QCOMPARE(status.contains(u"😀 (U+1F600)"_s), !utf8);
    // The notes name tags; shown as rich text they would vanish.
    QCOMPARE(box.find<QLabel>("Label_Status")->textFormat(), Qt::PlainText);

    box.click("PushButton_Save");
    QCOMPARE(Catalogue::readFile(box.catalogue.hostPath(1)), stored);
    // The editor, a reopened box and the host read back what was stored.
    QString readBack = charset::decodeDeclared(stored);
    readBack.replace(u"\r\n"_s, u"\n"_s);
    // Saving can change the text: in the Big5 row the editor now shows charset="big5" instead of
    // the utf-8 that was imported. Showing the stored form at once keeps a reopened box from
    // differing.
    QCOMPARE(box.code()->toPlainText(), readBack);
    box.reopen();
    QCOMPARE(box.code()->toPlainText(), readBack);
    QVERIFY(!box.form->hasUnsavedEdits());
    // The box's preview is that page.
    box.click("PushButton_Preview");
    // This page declares its encoding, so the preview is the stored file byte for byte; code
    // without a declaration gets a line in front, as previewOpensTheWrittenPage shows.
    QCOMPARE(Catalogue::readFile(box.catalogue.path(u"images/personalbox-preview.htm"_s)), stored);
}

void TestPersonalForm::importDeclaredEncoding()
{
    // windows-1252 bytes are no UTF-8; the page says what they are.
    Box box;
    box.catalogue.write(
        u"outside/cafe.htm"_s, "<meta charset=\"windows-1252\"><p>caf\xE9 \x80</p>");
    box.log.fileNames.push_back(box.catalogue.path(u"outside/cafe.htm"_s));
    box.click("PushButton_Import");
    QCOMPARE(box.code()->toPlainText(), u"<meta charset=\"windows-1252\"><p>café €</p>"_s);
    box.click("PushButton_Save");
    // E9 is é in windows-1252; it is stored as &#233;, the same value in decimal. 80 is €, for
    // which the Big5 pair A3 E1 is used. The declaration changes along with the bytes.
    QCOMPARE(Catalogue::readFile(box.catalogue.hostPath(1)),
        QByteArray("<meta charset=\"big5\"><p>caf&#233; \xA3\xE1</p>"));
}

void TestPersonalForm::previewOpensTheWrittenPage()
{
    Box box({ u"A"_s });
    box.code()->selectAll();
    QTest::keyClicks(box.code(), u"<i>draft</i>"_s);
    box.click("PushButton_Preview");
    const QString page = box.catalogue.path(u"images/personalbox-preview.htm"_s);
    QCOMPARE(box.log.opened, QList<QUrl> { QUrl::fromLocalFile(page) });
    // The code declares no encoding, so the preview gets a line that does, and the browser need
    // not guess.
    QCOMPARE(Catalogue::readFile(page), QByteArray("<meta charset=\"big5\">\r\n<i>draft</i>"));
    // Previewing is no save: the draft went to the preview page, and the effect's own file still
    // has the old code.
    QCOMPARE(Catalogue::readFile(box.catalogue.hostPath(1)), QByteArray("code of A"));
}

void TestPersonalForm::blankRowsAreShownAndDroppedOnSave()
{
    // Number says four, but records exist for 1 and 3 alone, so the second and fourth rows are
    // blank.
    Box box(
        {}, "[Personal]\r\nNumber=4\r\nPersonal001=0|A|0|/a.htm|\r\nPersonal003=0|C|0|/c.htm|\r\n");
    QCOMPARE(box.rows(), (QStringList { u"A"_s, u"(空白)"_s, u"C"_s, u"(空白)"_s }));
    QVERIFY(!box.catalogue.hostNames().isEmpty());

    // Saving A on the way to C drops the blank rows; C is still the one selected.
    type(box.name(), u"2"_s);
    box.log.saveAnswers.push_back(SaveChoice::Save);
    // C is row 2 when it is asked for, but the save on the way removes the blank row before it, so
    // it ends up as row 1. Keeping the plain row number would point past the end of the two rows
    // left.
    box.list()->setCurrentRow(2);
    QCOMPARE(box.rows(), (QStringList { u"A2"_s, u"C"_s }));
    QCOMPARE(box.list()->currentRow(), 1);
    QCOMPARE(box.name()->text(), u"C"_s);
    QCOMPARE(box.catalogue.hostNames(), (QStringList { u"A2"_s, u"C"_s }));
}

// In the second case the effect the draft belongs to has been renamed by another store before the
// box opens again.
void TestPersonalForm::keepsUnsavedEditsForNextTime_data()
{
    QTest::addColumn<bool>("changedMeanwhile");
    QTest::newRow("same effect") << false;
    QTest::newRow("effect changed meanwhile") << true;
}

void TestPersonalForm::keepsUnsavedEditsForNextTime()
{
    QFETCH(bool, changedMeanwhile);

    Box box({ u"A"_s, u"B"_s });
    box.list()->setCurrentRow(1);
    type(box.name(), u"!"_s);
    box.code()->selectAll();
    QTest::keyClicks(box.code(), u"half done"_s);
    const QByteArray stored = Catalogue::readFile(box.catalogue.indexPath());
    delete box.form;
    box.form = nullptr;
    QCOMPARE(Catalogue::readFile(box.catalogue.indexPath()), stored); // nothing saved silently
    if (changedMeanwhile) {
        PersonalStore other(box.catalogue.exeDir());
        other.load();
        // The store counts from 0, so 1 is B here, while the host's numbers count from 1 and B is
        // hostPath(2).
        QVERIFY(other.update(1, u"B renamed"_s, std::nullopt).ok);
    }

    box.open();
    // The edits return to B's row if B is as it was. If it has changed they come back with no row
    // selected, so that saving them cannot overwrite the other change.
    QCOMPARE(box.list()->currentRow(), changedMeanwhile ? -1 : 1);
    QCOMPARE(box.name()->text(), u"B!"_s);
    QCOMPARE(box.code()->toPlainText(), u"half done"_s);
    QVERIFY(box.form->hasUnsavedEdits());
    QCOMPARE(box.catalogue.codeFiles().size(), 2); // the draft is gone once taken

    // Closed again without edits: nothing is kept.
    box.click("PushButton_Save");
    box.reopen();
    // Saving updated B in the first case, leaving two code files. In the second it added the edits
    // as a new effect, which makes three.
    QCOMPARE(box.catalogue.codeFiles().size(), changedMeanwhile ? 3 : 2);
    QVERIFY(!box.form->hasUnsavedEdits());
}

void TestPersonalForm::offersToReloadAfterAnotherWindowsChange()
{
    Box box({ u"X"_s });
    PersonalStore other(box.catalogue.exeDir());
    other.load();
    // The box loaded X before this rename, so its list is out of date when it tries to save.
    QVERIFY(other.update(0, u"Other"_s, std::nullopt).ok);

    box.code()->selectAll();
    QTest::keyClicks(box.code(), u"typed"_s);
    // Agrees to the reload offered in place of the save; the typed code is not stored until the
    // second click below.
    box.log.confirmAnswers.push_back(true);
    box.click("PushButton_Save");
    QCOMPARE(box.log.warnings, QStringList());
    QCOMPARE(box.log.questions.size(), 1);
    QVERIFY2(box.log.questions[0].contains(u"重新載入"_s), qPrintable(box.log.questions[0]));
    // The other window's list, with what was typed still in the editor.
    QCOMPARE(box.rows(), QStringList { u"Other"_s });
    QCOMPARE(box.catalogue.hostNames(), QStringList { u"Other"_s });
    QCOMPARE(box.name()->text(), u"X"_s);
    QCOMPARE(box.code()->toPlainText(), u"typed"_s);
    // Its effect is gone, so the edits are saved as a new one.
    box.click("PushButton_Save");
    QCOMPARE(box.catalogue.hostNames(), (QStringList { u"Other"_s, u"X"_s }));
    QCOMPARE(Catalogue::readFile(box.catalogue.hostPath(2)), QByteArray("typed"));
}

void TestPersonalForm::reportsADamagedIndex_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("says");
    QTest::newRow("count of two billion") << u"count"_s << u"已損壞"_s;
    // Opening a FIFO for reading waits until someone writes to it, /dev/zero never ends, and files
    // under /proc report no size although they yield data. The index has to be refused before such
    // a read can hang the box or fill memory.
    QTest::newRow("FIFO") << u"fifo"_s << u"無法讀取"_s;
    QTest::newRow("link to /dev/zero") << u"/dev/zero"_s << u"無法讀取"_s;
    QTest::newRow("link to /proc/self/pagemap") << u"/proc/self/pagemap"_s << u"無法讀取"_s;
}

void TestPersonalForm::reportsADamagedIndex()
{
    QFETCH(QString, damage);
    QFETCH(QString, says);
    // Set up without Box, whose constructor runs a PersonalStore over the index first; here the
    // broken index must be in place before the form is made, and the form alone is under test.
    Catalogue catalogue;
    const QByteArray local = QFile::encodeName(catalogue.indexPath());
    if (damage == u"count"_s)
        catalogue.writeIndex(
            "[Personal]\r\nNumber=2000000000\r\nPersonal2000000000=0|far|0|/f|\r\n");
    else if (damage == u"fifo"_s)
        QCOMPARE(::mkfifo(local.constData(), 0644), 0);
    else
        QVERIFY(QFile::link(damage, catalogue.indexPath()));
    FakePrompter::Log log;
    QWidget panel;
    panel.resize(486, 367);
    auto *form
        = new PersonalBoxForm(&panel, catalogue.exeDir(), std::make_unique<FakePrompter>(&log));
    QCOMPARE(log.warnings.size(), 1);
    QVERIFY2(log.warnings[0].contains(says), qPrintable(log.warnings[0]));
    QVERIFY2(log.warnings[0].contains(catalogue.indexPath()), qPrintable(log.warnings[0]));
    QVERIFY(form->findChild<QLabel *>(u"Label_Status"_s)->text().contains(says));
    // Whatever count the index claims, the list must not grow beyond the host's limit, or two
    // billion rows would be built.
    QVERIFY(form->findChild<QListWidget *>(u"ListWidget_Effects"_s)->count()
        <= CategoryListing::MaxRows);
}

void TestPersonalForm::importRefusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("button"); // one effect's code, or a pack of effects
    QTest::addColumn<QString>("kind");
    for (const char *button : { "PushButton_Import", "PushButton_ImportAll" }) {
        // Two buttons and four kinds give eight rows. A kind that starts with a slash is also the
        // target the test links to.
        for (const char *kind : { "FIFO", "/dev/zero", "/proc/self/pagemap", "directory" })
            QTest::addRow("%s: %s", button, kind)
                << QString::fromLatin1(button) << QString::fromLatin1(kind);
    }
}

void TestPersonalForm::importRefusesWhatIsNoFile()
{
    QFETCH(QString, button);
    QFETCH(QString, kind);
    Box box({ u"A"_s });
    const QByteArray indexBefore = box.catalogue.index();
    const QString path = box.catalogue.path(u"outside/effect.zip"_s);
    QDir().mkpath(box.catalogue.path(u"outside"_s));
    if (kind == u"FIFO"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    else if (kind == u"directory"_s)
        QVERIFY(QDir().mkpath(path));
    else
        QVERIFY(QFile::link(kind, path));
    box.log.fileNames.push_back(path);
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // throughout the click.
    box.click(button.toLatin1().constData());
    QCOMPARE(box.log.warnings.size(), 1);
    QVERIFY2(box.log.warnings[0].contains(path), qPrintable(box.log.warnings[0]));
    // A refused file must leave the editor as it was, with A's code still shown, and the index
    // below unchanged.
    QCOMPARE(box.code()->toPlainText(), u"code of A"_s);
    QCOMPARE(box.catalogue.index(), indexBefore);
}

void TestPersonalForm::previewReplacesALink()
{
    Box box({ u"A"_s });
    box.catalogue.write(u"outside/bashrc"_s, "precious");
    const QString page = box.catalogue.path(u"images/personalbox-preview.htm"_s);
    QDir().mkpath(box.catalogue.path(u"images"_s));
    // A link waits where the preview goes. Writing through it would overwrite the file it points
    // to, so the page has to take the link's place.
    QVERIFY(QFile::link(box.catalogue.path(u"outside/bashrc"_s), page));
    box.click("PushButton_Preview");
    QCOMPARE(Catalogue::readFile(box.catalogue.path(u"outside/bashrc"_s)), QByteArray("precious"));
    QVERIFY(!QFileInfo(page).isSymLink());
    QCOMPARE(Catalogue::readFile(page), QByteArray("<meta charset=\"big5\">\r\ncode of A"));
}

void TestPersonalForm::asksWhenNoDraftCanBeKept_data()
{
    QTest::addColumn<SaveChoice>("answer");
    QTest::addColumn<QByteArray>("storedCode");
    QTest::addColumn<bool>("onClipboard");
    QTest::newRow("save") << SaveChoice::Save << QByteArray("changed") << false;
    QTest::newRow("discard") << SaveChoice::Discard << QByteArray("code of A") << false;
    // A form that is being destroyed cannot stay open, so Cancel saves nothing but hands the typed
    // text over through the clipboard.
    QTest::newRow("cancel: to the clipboard")
        << SaveChoice::Cancel << QByteArray("code of A") << true;
}

void TestPersonalForm::asksWhenNoDraftCanBeKept()
{
    QFETCH(SaveChoice, answer);
    QFETCH(QByteArray, storedCode);
    QFETCH(bool, onClipboard);

    Box box({ u"A"_s });
    // Removes anything left from before, so a match below can come from this test alone.
    QGuiApplication::clipboard()->clear();
    box.code()->selectAll();
    QTest::keyClicks(box.code(), u"changed"_s);
    // A folder where the draft file should go: the draft cannot be written, even by root.
    QVERIFY(QDir().mkpath(box.catalogue.path(u"system/unsaved-edits.dat"_s)));
    // The question is raised while the form is being deleted, so its answer must be waiting by
    // then.
    box.log.saveAnswers = { answer };
    delete box.form;
    box.form = nullptr;

    QCOMPARE(box.log.questions.size(), 1);
    QVERIFY2(box.log.questions[0].contains(u"system/unsaved-edits.dat"_s),
        qPrintable(box.log.questions[0]));
    QCOMPARE(Catalogue::readFile(box.catalogue.hostPath(1)), storedCode);
    QCOMPARE(QGuiApplication::clipboard()->text() == u"changed"_s, onClipboard);
    // The extra warning belongs to the clipboard case; after Save or Discard there is nothing more
    // to tell.
    QCOMPARE(box.log.warnings.size(), onClipboard ? 1 : 0);
}

QTEST_MAIN(TestPersonalForm)
#include "tst_personalform.moc"
