// Every command of the main window from the keyboard: shortcuts, the focus chain and its
// mark, leaving the code box, and the first step in a fresh list.
#include <QApplication>
#include <QClipboard>
#include <QFocusFrame>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

#include "catalogue/category.h"
#include "windowharness.h"

using namespace Qt::StringLiterals;

// Drives the main window with simulated key presses and checks what each one changed: the widgets,
// the clipboard, the written files and the calls recorded in h.seam. Functions ending in _data
// fill a table, and Qt Test runs the matching test once per row. Each test builds its own
// WindowHarness and passes it to openActive, which writes the catalogue, opens the window and
// waits until it is active, so no state carries over between rows. Where focus matters, the tests
// compare object names through focusName.
class TestKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void categoryShortcuts_data();
    void categoryShortcuts();
    void commandShortcuts_data();
    void commandShortcuts();
    void shortcutsShownInMenus_data();
    void shortcutsShownInMenus();
    void tabTypesCtrlTabLeaves_data();
    void tabTypesCtrlTabLeaves();
    void focusChain();
    void arrowsAlongCategoryRow();
    void hotSpotsFromTheKeyboard_data();
    void hotSpotsFromTheKeyboard();
    void firstDownSelectsRowZero_data();
    void firstDownSelectsRowZero();
};

namespace {

// Gives each category but the last a different number of records, so a row count alone tells which
// category was loaded. The last one is kept in personal.vrn and stays empty.
void writeCatalogue(const Fixture &fx)
{
    QStringList lines;
    // Category 0 gets Number=2 with records 001 and 002, category 1 gets Number=3, and so on.
    // Tests below rely on this c + 2 rule, so change them together.
    for (int c = 0; c < vantelle::CategoryCount - 1; ++c) {
        const auto &info = vantelle::categoryInfo(vantelle::EffectCategory(c));
        lines << u"["_s + QLatin1String(info.section) + u"]"_s << u"Number=%1"_s.arg(c + 2);
        for (int n = 1; n <= c + 2; ++n)
            lines << QLatin1String(info.section)
                    + u"%1=0|e%2|0|"_s.arg(n, 3, 10, QChar(u'0')).arg(n);
    }
    fx.writeText(u"system/jsp.vrn"_s, lines.join(u'\n') + u'\n');
    fx.writeText(u"system/personal.vrn"_s, u"[Personal]\nNumber=0\n"_s);
    // Code texts for rows 0 and 1 of the first category; commandShortcuts recognises the selected
    // row by them.
    fx.writeText(u"system/001.bos"_s, u"good one"_s);
    fx.writeText(u"system/002.bos"_s, u"good two"_s);
    fx.write(u"ghelp.chm"_s, "ITSF");
}

// The catalogue has to be on disk before open(), because the window loads its first category while
// starting. Waiting for activation matters as well: QApplication::focusWidget() is null and window
// shortcuts do not fire while no window of the application is active.
void openActive(WindowHarness &h)
{
    writeCatalogue(h.fx);
    h.open();
    h.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
}

// Gives an empty string when nothing has focus, so a lost focus shows up as a failed comparison
// and not as a null dereference.
QString focusName()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

} // namespace

void TestKeyboard::categoryShortcuts_data()
{
    QTest::addColumn<int>("digit");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("focus");
    // The digits follow the keyboard row: category 0 is Ctrl+1, category 8 is Ctrl+9, and category
    // 9 wraps to Ctrl+0 through (9 + 1) % 10.
    for (int c = 0; c < vantelle::CategoryCount; ++c)
        QTest::addRow("Ctrl+%d", (c + 1) % 10) << (c + 1) % 10 << c << u"RichEdit_Code"_s;
    QTest::newRow("Ctrl+3 in the list") << 3 << 2 << u"ListView_JspName"_s;
}

void TestKeyboard::categoryShortcuts()
{
    QFETCH(int, digit);
    QFETCH(int, category);
    QFETCH(QString, focus);
    WindowHarness h;
    openActive(h);
    if (category == 0)
        h.click("ToolButton_Time"); // start elsewhere, so that the load shows
    // The temporary byte array lives until the end of this statement, so the pointer is valid for
    // the lookup but must not be stored.
    QWidget *target = h.child(focus.toLatin1().constData());
    target->setFocus();
    const QString codeBefore = h.code()->toPlainText();
    // The digit keys are consecutive in Qt::Key, so digit 3 gives Qt::Key_3.
    QTest::keyClick(target, Qt::Key(Qt::Key_0 + digit), Qt::ControlModifier);
    const auto &info = vantelle::categoryInfo(vantelle::EffectCategory(category));
    QVERIFY(h.child<QToolButton>(info.buttonName)->isChecked());
    // Mirrors writeCatalogue: category 2 must show 4 rows, and category 9, the personal one, none.
    const int count = category < 9 ? category + 2 : 0;
    QCOMPARE(h.rowCount(), count);
    QVERIFY2(h.label().endsWith(u"：%1個"_s.arg(count)), qPrintable(h.label()));
    QCOMPARE(h.code()->toPlainText(), codeBefore); // nothing typed into the code box
}

// The command word picks the branch in commandShortcuts, so a new row needs a branch there too;
// without one only the final text check would run.
void TestKeyboard::commandShortcuts_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("command");
    QTest::newRow("F5 previews") << QKeySequence(Qt::Key_F5) << u"preview"_s;
    QTest::newRow("Ctrl+S saves") << QKeySequence(Qt::CTRL | Qt::Key_S) << u"save"_s;
    QTest::newRow("Ctrl+Shift+C copies the effect")
        << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C) << u"copy"_s;
    QTest::newRow("F1 shows help") << QKeySequence(Qt::Key_F1) << u"help"_s;
    QTest::newRow("Alt+Down steps on") << QKeySequence(Qt::ALT | Qt::Key_Down) << u"down"_s;
    QTest::newRow("Alt+Up steps back") << QKeySequence(Qt::ALT | Qt::Key_Up) << u"up"_s;
    QTest::newRow("Ctrl+Q exits") << QKeySequence(Qt::CTRL | Qt::Key_Q) << u"exit"_s;
}

void TestKeyboard::commandShortcuts()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, command);
    WindowHarness h;
    openActive(h);
    // Selecting row 0 gives every command a known start: "good one" to preview, save or copy, and
    // a row to step from.
    h.clickRow(0);
    QCOMPARE(h.code()->toPlainText(), u"good one"_s);
    h.code()->setFocus();
    // Emptied first, so that text found later can only come from the copy command.
    QApplication::clipboard()->clear();
    // Each sequence in the table is a single chord, so element 0 holds the whole of it.
    const QKeyCombination key = keys[0];
    QTest::keyClick(h.code(), key.key(), key.keyboardModifiers());

    if (command == u"preview") {
        // The preview file is the code with a charset line and CRLF put in front, and it is opened
        // exactly once.
        QCOMPARE(
            h.fx.read(u"images/example.htm"_s), QByteArray("<meta charset=\"big5\">\r\ngood one"));
        QCOMPARE(h.seam.opened.size(), 1);
    } else if (command == u"save") {
        QCOMPARE(h.seam.saveFilters.size(), 1);
    } else if (command == u"copy") {
        QCOMPARE(QApplication::clipboard()->text(), u"good one"_s);
    } else if (command == u"help") {
        QCOMPARE(h.seam.helpShown, QStringList { h.fx.path(u"ghelp.chm"_s) });
    } else if (command == u"down") {
        // Down loads another effect, so this branch returns before the final check, which expects
        // "good one".
        QCOMPARE(h.selectedRow(), 1);
        QCOMPARE(h.code()->toPlainText(), u"good two"_s);
        return;
    } else if (command == u"up") {
        // Up on the first row stays there and does not wrap to the last.
        QCOMPARE(h.selectedRow(), 0);
        h.click("ToolButton_Time"); // no row selected: Up asks for row 0 as the button does
        QTest::keyClick(h.code(), key.key(), key.keyboardModifiers());
        QCOMPARE(h.selectedRow(), 0);
        return;
    } else if (command == u"exit") {
        // The window is hidden but still owned by h, so the text check below can read its code
        // box.
        QVERIFY(!h.window->isVisible());
    }
    QCOMPARE(h.code()->toPlainText(), u"good one"_s); // the keys typed nothing
}

void TestKeyboard::shortcutsShownInMenus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("預覽特效") << u"ToolButton_Code"_s << u"Code_Preview"_s
                              << QKeySequence(Qt::Key_F5);
    QTest::newRow("儲存特效") << u"ToolButton_Code"_s << u"Code_Save"_s
                              << QKeySequence(u"Ctrl+S"_s);
    QTest::newRow("複製特效") << u"ToolButton_Code"_s << u"Code_CopyAll"_s
                              << QKeySequence(u"Ctrl+Shift+C"_s);
    QTest::newRow("使用方法") << u"ToolButton_Help"_s << u"Soft_Help"_s << QKeySequence(Qt::Key_F1);
    QTest::newRow("退出程序") << u"ToolButton_Set"_s << u"menu_Exit"_s << QKeySequence(u"Ctrl+Q"_s);
}

void TestKeyboard::shortcutsShownInMenus()
{
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QKeySequence, keys);
    WindowHarness h;
    openActive(h);
    QMenu *popup = h.child<QToolButton>(menu.toLatin1().constData())->menu();
    QAction *action = h.window->findChild<QAction *>(item);
    // Also stops the test when findChild returned null, before action is dereferenced.
    QVERIFY(popup->actions().contains(action));
    QCOMPARE(action->shortcut(), keys);
    // The menu is wider by the shortcut column, so the shortcut is drawn beside the caption.
    popup->popup(QPoint(100, 100));
    // The geometry is read only once the popup is on screen and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QVERIFY(popup->actionGeometry(action).width() > popup->fontMetrics().horizontalAdvance(
                action->text() + keys.toString(QKeySequence::NativeText)));
    popup->close();
}

void TestKeyboard::tabTypesCtrlTabLeaves_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("short text") << 1;
    // Shown read-only at first: Ctrl+Tab leaves it so, Tab hands it over to the editor.
    QTest::newRow("long text") << 6000;
}

// Checks that Ctrl+Tab moves focus without changing the text while a plain Tab is typed, first as
// the text was loaded and then after the box has been edited.
void TestKeyboard::tabTypesCtrlTabLeaves()
{
    QFETCH(int, lines);
    WindowHarness h;
    openActive(h);
    // Each line has 12 characters, so the long row loads 72,000 of them, enough for the box to
    // start in its read-only view.
    h.code()->setPlainText(u"<p>line</p>\n"_s.repeated(lines));
    h.code()->setFocus();
    QTest::keyClick(h.code(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(focusName(), u"SpeedButton_Change"_s);
    QCOMPARE(bool(h.code()->readOnlyView()), lines > 1);

    h.code()->setFocus();
    // Ctrl+End puts the cursor behind the last character, which lets the endsWith checks find the
    // typed tab.
    QTest::keyClick(h.code(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(h.code(), Qt::Key_Tab);
    QVERIFY(h.code()->toPlainText().endsWith(u'\t'));
    QCOMPARE(focusName(), u"RichEdit_Code"_s);
    QVERIFY(!h.code()->readOnlyView());

    QTest::keyClick(h.code(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(focusName(), u"SpeedButton_Change"_s);
    h.code()->setFocus();
    // Qt reports Shift+Tab as Key_Backtab, so the backward step sends that key along with the
    // Shift modifier.
    QTest::keyClick(h.code(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(focusName(), u"SpeedButton_HomePage"_s);
    QVERIFY(h.code()->toPlainText().endsWith(u'\t')); // only the one tab typed
    QVERIFY(!h.code()->toPlainText().endsWith(u"\t\t"_s));
}

// Walks the whole ring of 15 stops from the checked category button back to itself, noting the
// name reached and checking the focus frame at each stop. A control added to the window's tab
// order has to be added to the expected list at its place.
void TestKeyboard::focusChain()
{
    WindowHarness h;
    openActive(h);
    h.click("ToolButton_Text");
    h.child("ToolButton_Text")->setFocus(Qt::TabFocusReason);
    const QStringList expected { u"SpeedButton_Down"_s, u"SpeedButton_Up"_s, u"ListView_JspName"_s,
        u"SpeedButton_Email"_s, u"SpeedButton_HomePage"_s, u"RichEdit_Code"_s,
        u"SpeedButton_Change"_s, u"SpeedButton_Preview"_s, u"SpeedButton_Copy"_s,
        u"SpeedButton_Save"_s, u"SpeedButton_Help"_s, u"Image_Orvex"_s, u"Image_Minimize"_s,
        u"Image_Close"_s, u"ToolButton_Text"_s };
    auto *mark = h.window->findChild<QFocusFrame *>();
    QVERIFY(mark);
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        QWidget *w = QApplication::focusWidget();
        const bool inCode = w == h.code();
        // The code box keeps a plain Tab as text, so the walk can leave it only with Ctrl+Tab.
        QTest::keyClick(w, Qt::Key_Tab, inCode ? Qt::ControlModifier : Qt::NoModifier);
        visited << focusName();
        QVERIFY2(mark->isVisible() && mark->widget() == QApplication::focusWidget(),
            qPrintable(focusName()));
    }
    QCOMPARE(visited, expected);
    // Backwards the same way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusName(), u"Image_Close"_s);

    // A click moves no focus mark onto anything.
    h.clickRow(0);
    QVERIFY(!mark->isVisible() || mark->widget() != h.list());
}

// Left and Right move the checked button and the focus together and load the category at once. The
// three rows after Right are those of category 1.
void TestKeyboard::arrowsAlongCategoryRow()
{
    WindowHarness h;
    openActive(h);
    QWidget *good = h.child("ToolButton_Good");
    good->setFocus(Qt::TabFocusReason);
    QTest::keyClick(good, Qt::Key_Left); // the first button stays
    QVERIFY(h.child<QToolButton>("ToolButton_Good")->isChecked());
    QTest::keyClick(good, Qt::Key_Right);
    QVERIFY(h.child<QToolButton>("ToolButton_Time")->isChecked());
    QCOMPARE(focusName(), u"ToolButton_Time"_s);
    QCOMPARE(h.rowCount(), 3);
    // Only the checked button accepts focus, so Tab enters the row there and leaves it with the
    // next press.
    QCOMPARE(good->focusPolicy(), Qt::NoFocus); // one stop for the whole row
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // the button that is down, again
    QVERIFY(h.child<QToolButton>("ToolButton_Time")->isChecked());
}

void TestKeyboard::hotSpotsFromTheKeyboard_data()
{
    QTest::addColumn<QString>("spot");
    QTest::addColumn<int>("key");
    QTest::newRow("Space on 最小化") << u"Image_Minimize"_s << int(Qt::Key_Space);
    QTest::newRow("Enter on Orvex首頁") << u"Image_Orvex"_s << int(Qt::Key_Return);
    QTest::newRow("Space on 關閉") << u"Image_Close"_s << int(Qt::Key_Space);
}

// The Image_ controls must take focus and react to a key as they do to a click.
void TestKeyboard::hotSpotsFromTheKeyboard()
{
    QFETCH(QString, spot);
    QFETCH(int, key);
    WindowHarness h;
    openActive(h);
    QWidget *target = h.child(spot.toLatin1().constData());
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key(key));
    if (spot == u"Image_Minimize")
        QVERIFY(h.window->windowState() & Qt::WindowMinimized);
    else if (spot == u"Image_Orvex")
        QCOMPARE(h.seam.opened.size(), 1);
    else
        QVERIFY(!h.window->isVisible());
}

void TestKeyboard::firstDownSelectsRowZero_data()
{
    QTest::addColumn<bool>("afterCategoryChange");
    QTest::newRow("fresh window") << false;
    QTest::newRow("after Ctrl+2") << true;
}

// In a Qt view the current row and the selection are separate, and a focused list can have row 0
// current with nothing selected. Down would then go straight to row 1; the test demands row 0
// first.
void TestKeyboard::firstDownSelectsRowZero()
{
    QFETCH(bool, afterCategoryChange);
    WindowHarness h;
    openActive(h);
    h.list()->setFocus(Qt::TabFocusReason);
    if (afterCategoryChange) {
        // Sent to the list itself, so focus stays there while the category changes to the one with
        // three rows.
        QTest::keyClick(h.list(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(h.rowCount(), 3);
    }
    QTest::keyClick(h.list(), Qt::Key_Down);
    QCOMPARE(h.selectedRow(), 0);
    // A second step shows that row 0 was a real starting point and that normal movement goes on
    // from it.
    QTest::keyClick(h.list(), Qt::Key_Down);
    QCOMPARE(h.selectedRow(), 1);
    QTest::keyClick(h.list(), Qt::Key_Up);
    QCOMPARE(h.selectedRow(), 0);
}

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
