// The search in the real window: Ctrl+F, typing, the keyboard walk, choosing a match as
// in its own category, Esc and the category buttons, and the index refresh.
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

#include "ui/skinpictures.h"
#include "windowharness.h"

using namespace Qt::StringLiterals;
using vantelle::ui::welcomeText;

// Drives the search of the main window with real key and mouse events, then checks what the window
// shows: result rows, count label, code box and checked category button. Each test builds its own
// Search, whose open() writes a small catalogue into the fixture before it opens the window.
// startSearch() then presses Ctrl+F and waits until the count label covers the whole catalogue, so
// that queries run against a filled index. Some tests leave the search by Esc or a category button
// to see what stays, and the last one rewrites catalogue files while the window is open.
class TestSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuItem();
    void keyboardWalk();
    void typingChinese();
    void clickChoosesAndSaveUsesItsImages();
    void wizardStarts();
    void personalEffectLoads();
    void escapeWithoutChoiceKeepsTheList();
    void categoryButtonCloses();
    void upReturnsToFieldAndTypingGoesOn();
    void indexRefreshAfterIndexFileChanges();
};

namespace {

struct Search
{
    WindowHarness h;

    void open()
    {
        // Good002 names recorder.vrn and is the entry that wizardStarts() expects to open as a
        // wizard. Time002 lists clock.gif, the image that has to land beside the saved page.
        h.fx.writeText(u"system/jsp.vrn"_s,
            u"[Good]\nNumber=2\nGood001=0|首頁時鐘|0|\nGood002=1|橫幅精靈|0|recorder.vrn|\n"
            u"[Time]\nNumber=2\nTime001=0|倒數計時|0|\nTime002=0|數位時鐘|1|clock.gif|\n"_s);
        // The words in the code files keep the queries apart: "countdown" is only in time/001.bos,
        // "tick" only in time/002.bos and "my own" only in mine.txt, while "code" is in three of
        // them. Changing a text here changes the expected rows below.
        h.fx.writeText(u"system/001.bos"_s, u"home clock code"_s);
        h.fx.writeText(u"time/001.bos"_s, u"countdown code"_s);
        h.fx.writeText(u"time/002.bos"_s, u"<script>tick()</script>"_s);
        h.fx.writeText(u"system/personal.vrn"_s,
            u"[Personal]\nNumber=1\nPersonal001=0|我的時鐘|0|"_s + h.fx.path(u"mine.txt"_s)
                + u"|\n"_s);
        h.fx.writeText(u"mine.txt"_s, u"my own code"_s);
        h.fx.write(u"images/clock.gif"_s, "GIF89a");
        h.fx.installPlugin(u"recorder.vrn"_s, u"recorder.vrn"_s);
        h.open();
    }
    QLineEdit *field() const { return h.child<QLineEdit>("Edit_Search"); }
    QListView *results() const { return h.child<QListView>("ListView_Search"); }
    QString count() const { return h.child<QLabel>("Label_SearchCount")->text(); }
    // Reads the model, not the painted view, so rows scrolled out of sight count as well. Each
    // text is the category, the › sign and the effect's name.
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < results()->model()->rowCount(); ++r)
            out << results()->model()->index(r, 0).data().toString();
        return out;
    }
    // Ctrl+F, then wait for the index.
    void startSearch(int expectedAll = 5)
    {
        QTest::keyClick(h.window.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(field()->isVisible());
        // An empty query lists the whole catalogue, so the count reaches 5 (2 Good, 2 Time, 1
        // Personal) only when the index is complete. Without this wait the first comparison of
        // rows would race with the indexing.
        QTRY_COMPARE(count(), QString::number(expectedAll) + u"個"_s);
    }
    void type(const QString &text) const
    {
        // A Chinese character has no Qt key code, so it is sent as Key_unknown with the character
        // as the event's text, which is what a line edit inserts.
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, field(), Qt::Key_unknown, QString(ch), {});
    }
};

} // namespace

void TestSearch::menuItem()
{
    Search s;
    s.open();
    auto *action = s.h.window->findChild<QAction *>(u"Code_Search"_s);
    QVERIFY(action);
    QCOMPARE(action->text(), u"搜尋特效(&S)…"_s);
    QCOMPARE(action->shortcut(), QKeySequence(u"Ctrl+F"_s));
    QVERIFY(s.h.child<QToolButton>("ToolButton_Code")->menu()->actions().contains(action));
    // The field is looked up before any search was started, so it has to exist from the beginning
    // and merely be hidden.
    QVERIFY(!s.field()->isVisible());
    action->trigger();
    QVERIFY(s.field()->isVisible());
    QVERIFY(s.field()->hasFocus());
}

void TestSearch::keyboardWalk()
{
    Search s;
    s.open();
    // hasFocus() is false for a widget in an inactive window, so the focus checks below need this
    // wait.
    QTRY_VERIFY(s.h.window->isActiveWindow());
    s.startSearch();
    QVERIFY(s.field()->hasFocus());
    // The search takes the place of the category's label and effect list, which must come back
    // when it closes.
    QVERIFY(!s.h.child("Label_JspNumber")->isVisible());
    QVERIFY(!s.h.list()->isVisible());
    QVERIFY(s.results()->isVisible());
    // Every effect while nothing is typed, in category order.
    QCOMPARE(s.rows(),
        QStringList({ u"精靈特效 › 首頁時鐘"_s, u"精靈特效 › 橫幅精靈"_s, u"時間特效 › 倒數計時"_s,
            u"時間特效 › 數位時鐘"_s, u"個人特效 › 我的時鐘"_s }));

    // No effect name holds Latin letters, so this match comes from the code "countdown code", and
    // it shows that case is ignored.
    QTest::keyClicks(s.field(), u"COUNTDOWN"_s);
    QCOMPARE(s.rows(), QStringList { u"時間特效 › 倒數計時"_s });
    QCOMPARE(s.count(), u"1個"_s);
    QTest::keyClick(s.field(), Qt::Key_Down);
    QVERIFY(s.results()->hasFocus());
    QCOMPARE(s.results()->currentIndex().row(), 0);
    QCOMPARE(s.h.code()->toPlainText(), welcomeText()); // moving is not choosing
    QTest::keyClick(s.results(), Qt::Key_Return);
    QCOMPARE(s.h.code()->toPlainText(), u"countdown code"_s);
    QVERIFY(s.h.child<QToolButton>("ToolButton_Time")->isChecked());
    // The number is the position within the effect's own category: Time001 is third in the full
    // list but first in Time.
    QCOMPARE(s.results()->toolTip(), u"第1個特效"_s);
    QVERIFY(s.field()->isVisible()); // the search stays open

    QTest::keyClick(s.results(), Qt::Key_Escape);
    QVERIFY(!s.field()->isVisible());
    QVERIFY(s.h.list()->isVisible());
    // Choosing the match had checked Time. Esc leads back to Good, with its label and its two
    // rows, as no category was clicked before the search.
    QVERIFY(s.h.child<QToolButton>("ToolButton_Good")->isChecked());
    QCOMPARE(s.h.label(), u"精靈特效：2個"_s);
    QCOMPARE(s.h.rowCount(), 2);
    QCOMPARE(s.h.code()->toPlainText(), u"countdown code"_s); // a category change keeps the code
}

void TestSearch::typingChinese()
{
    Search s;
    s.open();
    s.startSearch();
    // The two characters must stand together: 倒數計時 holds 時 but not 時鐘, so it is left out.
    s.type(u"時鐘"_s);
    QCOMPARE(s.rows(),
        QStringList(
            { u"精靈特效 › 首頁時鐘"_s, u"時間特效 › 數位時鐘"_s, u"個人特效 › 我的時鐘"_s }));
    QCOMPARE(s.count(), u"3個"_s);
    // Name matches come before code matches.
    QTest::keyClick(s.field(), Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selected the old query, so the first letter typed replaces it.
    QTest::keyClicks(s.field(), u"clock"_s);
    // Only the code of Good001 holds "clock"; the image name clock.gif of Time002 is not searched.
    QCOMPARE(s.rows(), QStringList({ u"精靈特效 › 首頁時鐘"_s }));
    QTest::keyClick(s.field(), Qt::Key_Return); // Enter in the field takes the first match
    QCOMPARE(s.h.code()->toPlainText(), u"home clock code"_s);
}

void TestSearch::clickChoosesAndSaveUsesItsImages()
{
    Search s;
    s.open();
    s.startSearch();
    QTest::keyClicks(s.field(), u"tick"_s);
    QCOMPARE(s.rows(), QStringList { u"時間特效 › 數位時鐘"_s });
    // Used for both clicks, which is valid because the query, and with it the result rows, stays
    // the same in between.
    const QModelIndex first = s.results()->model()->index(0, 0);
    QTest::mouseClick(
        s.results()->viewport(), Qt::LeftButton, {}, s.results()->visualRect(first).center());
    QCOMPARE(s.h.code()->toPlainText(), u"<script>tick()</script>"_s);
    // Row 0 of the results is still the second effect of Time.
    QCOMPARE(s.results()->toolTip(), u"第2個特效"_s);
    QVERIFY(!s.h.window->currentIsWizard());

    // Save writes the page and copies the images of Time002, not of row 1 of a category.
    QTemporaryDir out;
    // The path has to be queued before the click, so that the save finds its answer. It has no
    // extension, and the page is expected as page.htm.
    s.h.seam.saveAnswers.enqueue(out.filePath(u"page"_s));
    s.h.click("SpeedButton_Save");
    QCOMPARE(s.h.seam.messages.size(), 0);
    QFile page(out.filePath(u"page.htm"_s));
    QVERIFY(page.open(QIODevice::ReadOnly));
    QCOMPARE(page.readAll(), QByteArray("<meta charset=\"big5\">\r\n<script>tick()</script>"));
    QVERIFY(QFile::exists(out.filePath(u"clock.gif"_s)));

    // Choosing the same match again does not load it again: edits stay.
    s.h.code()->setPlainText(u"edited"_s);
    QTest::mouseClick(
        s.results()->viewport(), Qt::LeftButton, {}, s.results()->visualRect(first).center());
    QCOMPARE(s.h.code()->toPlainText(), u"edited"_s);
}

void TestSearch::wizardStarts()
{
    Search s;
    s.open();
    s.startSearch();
    s.type(u"橫幅"_s);
    QCOMPARE(s.rows(), QStringList { u"精靈特效 › 橫幅精靈"_s });
    // The effect list's wizard icon.
    const QIcon icon = s.results()->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    // QIcon has no equality operator, so both icons are drawn at 16 pixels and compared as images.
    QCOMPARE(icon.pixmap(16).toImage(),
        vantelle::ui::skinIcon(vantelle::ui::SkinPicture::ListWizardEffect).pixmap(16).toImage());
    QTest::keyClick(s.field(), Qt::Key_Return);
    QVERIFY(s.h.window->currentIsWizard());
    QVERIFY(s.h.window->pluginSlot().shown());
    QVERIFY(s.h.child("Panel_Code")->findChild<QWidget *>(u"TestPluginForm"_s));
    QCOMPARE(s.h.code()->toPlainText(), QString());
}

void TestSearch::personalEffectLoads()
{
    Search s;
    s.open();
    s.startSearch();
    QTest::keyClicks(s.field(), u"my own"_s);
    QCOMPARE(s.rows(), QStringList { u"個人特效 › 我的時鐘"_s });
    QTest::keyClick(s.field(), Qt::Key_Down);
    // The keypad's Enter, which Qt reports as a different key from the Key_Return used in
    // keyboardWalk().
    QTest::keyClick(s.results(), Qt::Key_Enter);
    QCOMPARE(s.h.code()->toPlainText(), u"my own code"_s);
    QVERIFY(s.h.child<QToolButton>("ToolButton_Personal")->isChecked());
}

void TestSearch::escapeWithoutChoiceKeepsTheList()
{
    Search s;
    s.open();
    s.h.click("ToolButton_Time");
    s.h.clickRow(1);
    QCOMPARE(s.h.code()->toPlainText(), u"<script>tick()</script>"_s);
    s.startSearch();
    // Matches the code of Time001, so Down lands on an effect other than the loaded Time002, and
    // Esc has to leave the loaded one alone.
    QTest::keyClicks(s.field(), u"count"_s);
    QTest::keyClick(s.field(), Qt::Key_Down);
    QTest::keyClick(s.results(), Qt::Key_Escape);
    QVERIFY(!s.field()->isVisible());
    QVERIFY(s.h.child<QToolButton>("ToolButton_Time")->isChecked());
    QCOMPARE(s.h.selectedRow(), 1);
    QCOMPARE(s.h.label(), u"時間特效：2個"_s);
    QCOMPARE(s.h.code()->toPlainText(), u"<script>tick()</script>"_s);
}

void TestSearch::categoryButtonCloses()
{
    Search s;
    s.open();
    s.startSearch();
    QTest::keyClicks(s.field(), u"code"_s);
    QTest::keyClick(s.field(), Qt::Key_Return); // 精靈特效 › 首頁時鐘
    s.h.click("ToolButton_Time");
    QVERIFY(!s.field()->isVisible());
    QVERIFY(s.h.list()->isVisible());
    QVERIFY(s.h.child<QToolButton>("ToolButton_Time")->isChecked());
    QCOMPARE(s.h.label(), u"時間特效：2個"_s);
    QCOMPARE(s.h.rowCount(), 2);
    // Ctrl+F again shows the last query, selected, ready to be typed over.
    QTest::keyClick(s.h.window.get(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(s.field()->selectedText(), u"code"_s);
}

void TestSearch::upReturnsToFieldAndTypingGoesOn()
{
    Search s;
    s.open();
    s.startSearch();
    QTest::keyClicks(s.field(), u"c"_s);
    const int all = s.results()->model()->rowCount();
    // The walk below needs a second row to move to.
    QVERIFY(all >= 2);
    QTest::keyClick(s.field(), Qt::Key_Down);
    QTest::keyClick(s.results(), Qt::Key_Down);
    QCOMPARE(s.results()->currentIndex().row(), 1);
    QTest::keyClick(s.results(), Qt::Key_Up);
    // The first Up goes from row 1 to row 0; this one has no row above it and leaves the list for
    // the field.
    QTest::keyClick(s.results(), Qt::Key_Up);
    QVERIFY(s.field()->hasFocus());
    QTest::keyClick(s.field(), Qt::Key_Down);
    // Letters typed in the list go on to the field and are appended there: "c" and "ount" give
    // "count".
    QTest::keyClicks(s.results(), u"ount"_s);
    QVERIFY(s.field()->hasFocus());
    QCOMPARE(s.field()->text(), u"count"_s);
    QCOMPARE(s.rows(), QStringList { u"時間特效 › 倒數計時"_s });
}

void TestSearch::indexRefreshAfterIndexFileChanges()
{
    Search s;
    s.open();
    s.startSearch();
    QTest::keyClicks(s.field(), u"newname"_s);
    QCOMPARE(s.rows(), QStringList {});
    QCOMPARE(s.count(), u"0個"_s);
    QTest::keyClick(s.field(), Qt::Key_Escape);

    s.h.fx.writeText(u"system/jsp.vrn"_s,
        u"[Good]\nNumber=2\nGood001=0|首頁時鐘|0|\nGood002=1|橫幅精靈|0|recorder.vrn|\n"
        u"[Time]\nNumber=3\nTime001=0|倒數計時|0|\nTime002=0|數位時鐘|1|clock.gif|\nTime003=0|newname|0|\n"_s);
    // Nothing is typed this time: the field brings back "newname", and the refreshed index has to
    // answer it.
    QTest::keyClick(s.h.window.get(), Qt::Key_F, Qt::ControlModifier);
    QTRY_COMPARE(s.rows(), QStringList { u"時間特效 › newname"_s });
    QCOMPARE(s.count(), u"1個"_s);
    // A code file changing is seen too.
    QTest::keyClick(s.field(), Qt::Key_Escape);
    s.h.fx.writeText(u"time/001.bos"_s, u"countdown with newname inside"_s);
    QTest::keyClick(s.h.window.get(), Qt::Key_F, Qt::ControlModifier);
    // Time003 matches by name and Time001 only by its code, so Time003 comes first although it
    // stands later in its category.
    QTRY_COMPARE(s.rows(), QStringList({ u"時間特效 › newname"_s, u"時間特效 › 倒數計時"_s }));
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
