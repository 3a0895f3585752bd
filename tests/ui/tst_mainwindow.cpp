// The main window as a user first meets it: start-up, layout, category browsing, dragging.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QtTest>

#include "pluginlog.h"
#include "windowharness.h"

using vantelle::ui::TForm_Main;
using namespace Qt::StringLiterals;

// Opens the main window on small catalogues written for each test and checks what the user would
// see: geometry, captions, rows, hints, menus and messages. Each test writes its files through
// h.fx before h.open(), since the first category is loaded during opening, and then acts through
// the harness's clicks or through raw mouse events. Message boxes do not appear on screen but are
// collected in h.seam.messages. The _data functions supply rows for the tests of the same name,
// and every row gets a fresh window.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startUp();
    void componentTree_data();
    void componentTree();
    void onlyListedControlsShowHints();
    void categoryButtons_data();
    void categoryButtons();
    void clickingTheDownButtonReloads();
    void missingCatalogue();
    void countBeyondRecordsIsBounded();
    void listIndexes_data();
    void listIndexes();
    void stepButtons_data();
    void stepButtons();
    void stepButtonsOnEmptyList();
    void listClickSetsHint();
    void hintSetWhenTheMessageBoxTookTheRelease();
    void drag_data();
    void drag();
    void closeUnloadsOnce_data();
    void closeUnloadsOnce();
    void changeButtonRestoresListWidth();
    void bandsSwapRows();
    void menus_data();
    void menus();
    void menuAccelerators_data();
    void menuAccelerators();
};

namespace {

// Covers the kinds of section the tests need: filled ones, an empty one with Number=0, and several
// categories with no section at all. The lower-case [menu] section holding a Menu001 key checks
// that case does not matter in the lookup.
void writeStandardCatalogue(const Fixture &fx)
{
    fx.writeText(QStringLiteral("system/jsp.vrn"),
        iniText({ "[Good]", "Number=2", "Good001=1|橫幅精靈|0|recorder.vrn|",
            "Good002=0|回到頂端|0|", "[Time]", "Number=3", "Time001=0|數位時鐘|0|",
            "Time002=0|倒數計時|1|a.png|", "Time003=0|日曆|0|", "[Mouse]", "Number=3",
            "Mouse001=0|游標尾巴|0|", "Mouse002=0|b|0|", "Mouse003=0|c|0|", "[menu]", "Number=1",
            "Menu001=0|下拉選單|0|" }));
    fx.writeText(QStringLiteral("system/personal.vrn"), iniText({ "[Personal]", "Number=0" }));
    // The first Good record names this plugin, so it has to be installed for a click on row 0 to
    // show it.
    fx.installPlugin(QStringLiteral("recorder.vrn"), QStringLiteral("recorder.vrn"));
}

} // namespace

// The first category is loaded and its button is down, yet no row is selected, so no effect or
// plugin has been shown.
void TestMainWindow::startUp()
{
    WindowHarness h;
    writeStandardCatalogue(h.fx);
    h.open();
    QCOMPARE(h.window->size(), QSize(700, 507));
    QVERIFY(h.window->windowFlags() & Qt::FramelessWindowHint);
    // The two literals are joined at compile time, so VANTELLE_VERSION has to be a string literal
    // itself.
    QCOMPARE(h.window->windowTitle(), QStringLiteral("Vantellev" VANTELLE_VERSION));
    QCOMPARE(h.label(), QStringLiteral("精靈特效：2個"));
    QCOMPARE(h.rowCount(), 2);
    QCOMPARE(h.rowText(0), QStringLiteral("橫幅精靈"));
    QCOMPARE(h.selectedRow(), -1);
    QVERIFY(h.child<QToolButton>("ToolButton_Good")->isChecked());
    // -1 stands for no item shown yet; after a selection the number counts from 1.
    QCOMPARE(h.window->lastItemNumber(), -1);
    QVERIFY(!h.window->currentIsWizard());
    QVERIFY(!h.window->pluginSlot().shown());
    QVERIFY(h.code()->toPlainText().startsWith(QStringLiteral("歡迎使用")));
    QVERIFY(h.seam.messages.isEmpty());
}

// Pins the layout in pixels. The parts add up, so moving one means moving its neighbours: 41 + 451
// + 15 is the window height of 507, and 11 + 678 + 11 its width of 700.
void TestMainWindow::componentTree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // in window coordinates
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    // An omitted hint is still checked: componentTree then demands an empty tooltip. The text
    // column counts only for buttons, so giving it for a panel would test nothing.
    auto row = [](const char *name, QRect r, const char *text = "", const char *hint = "") {
        QTest::newRow(name) << QString::fromLatin1(name) << r << QString::fromUtf8(text)
                            << QString::fromUtf8(hint);
    };
    row("Panel_Top", { 0, 0, 700, 41 });
    row("Image_Top", { 0, 0, 700, 41 });
    row("Image_Orvex", { 625, 4, 20, 19 }, "", "Orvex首頁");
    row("Image_Minimize", { 649, 4, 20, 19 }, "", "最小化");
    row("Image_Close", { 673, 4, 20, 19 }, "", "关闭");
    row("Panel_Bottom", { 0, 492, 700, 15 });
    row("Panel_Left", { 0, 41, 11, 451 });
    row("Panel_Right", { 689, 41, 11, 451 });
    row("Panel_Mid", { 11, 41, 678, 451 });
    row("Panel_Mid_Top", { 11, 41, 678, 52 });
    row("ToolButton_Set", { 20, 44, 79, 20 }, "軟件設置(&F)");
    row("ToolButton_Code", { 99, 44, 79, 20 }, "特效代碼(&C)");
    row("ToolButton_Tools", { 178, 44, 79, 20 }, "網頁工具(&Y)");
    row("ToolButton_Help", { 257, 44, 79, 20 }, "軟件幫助(&H)");
    // The category buttons stand 55 pixels apart from x = 20. Mouse, at index 3, is at 20 + 3 * 55
    // = 185, and Personal, at index 9, is at 515.
    row("ToolButton_Good", { 20, 70, 55, 20 }, "精靈特效");
    row("ToolButton_Mouse", { 185, 70, 55, 20 }, "滑鼠特效");
    row("ToolButton_Menu", { 405, 70, 55, 20 }, "選單特效");
    row("ToolButton_Personal", { 515, 70, 55, 20 }, "個人特效");
    // Across the middle, list, splitter and code side fill the panel: 185 + 5 + 488 = 678.
    row("Panel_Mid_Left", { 11, 93, 185, 399 });
    row("Panel_Mid_Left_Top", { 11, 93, 185, 25 });
    row("SpeedButton_Down", { 147, 97, 20, 17 }, "", "下一個");
    row("SpeedButton_Up", { 171, 97, 20, 17 }, "", "上一個");
    row("ListView_JspName", { 11, 118, 185, 350 });
    row("Panel_Mid_Bottom", { 11, 468, 185, 24 });
    row("SpeedButton_Email", { 14, 472, 85, 20 }, "咨詢信箱");
    row("SpeedButton_HomePage", { 107, 472, 85, 20 }, "Orvex主頁");
    row("Splitter1", { 196, 93, 5, 399 });
    row("Panel_Mid_Right", { 201, 93, 488, 399 });
    row("Panel_Code", { 201, 93, 488, 369 });
    // One pixel smaller than Panel_Code on every side: 488 - 2 = 486 wide and 369 - 2 = 367 high.
    row("RichEdit_Code", { 202, 94, 486, 367 });
    row("Panel_CodeBtn", { 201, 462, 488, 30 });
    row("SpeedButton_Change", { 203, 466, 23, 23 });
    row("SpeedButton_Preview", { 231, 466, 88, 23 }, "預覽特效");
    row("SpeedButton_Copy", { 319, 466, 88, 23 }, "複製特效");
    row("SpeedButton_Save", { 407, 466, 88, 23 }, "儲存特效");
    row("SpeedButton_Help", { 594, 466, 88, 23 }, "使用幫助");
}

void TestMainWindow::componentTree()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    WindowHarness h;
    writeStandardCatalogue(h.fx);
    h.open();
    auto *w = h.window->findChild<QWidget *>(name);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    // The controls sit in nested panels, so their positions are mapped to the window before
    // comparing. pos() would be relative to the parent only.
    QCOMPARE(QRect(w->mapTo(h.window.get(), QPoint(0, 0)), w->size()), geometry);
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        QCOMPARE(button->text(), text);
    QCOMPARE(w->toolTip(), hint);
}

// Searches all descendants, so a hint added to a new control fails here until it is listed. No row
// may be clicked before the loop, because a click gives the list a hint of its own.
void TestMainWindow::onlyListedControlsShowHints()
{
    WindowHarness h;
    writeStandardCatalogue(h.fx);
    h.open();
    const QStringList hinted = { QStringLiteral("Image_Orvex"), QStringLiteral("Image_Minimize"),
        QStringLiteral("Image_Close"), QStringLiteral("SpeedButton_Down"),
        QStringLiteral("SpeedButton_Up") };
    for (QWidget *w : h.window->findChildren<QWidget *>()) {
        if (!w->toolTip().isEmpty())
            QVERIFY2(hinted.contains(w->objectName()), qPrintable(w->objectName()));
    }
}

// The label is not always the button's caption: the Mouse and Menu buttons use other words than
// the label does, so both spellings have to be kept.
void TestMainWindow::categoryButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("rows");
    QTest::newRow("Good") << u"ToolButton_Good"_s << u"精靈特效：2個"_s << 2;
    QTest::newRow("Time") << u"ToolButton_Time"_s << u"時間特效：3個"_s << 3;
    QTest::newRow("Text, no section") << u"ToolButton_Text"_s << u"文字特效：0個"_s << 0;
    QTest::newRow("Mouse label differs") << u"ToolButton_Mouse"_s << u"鼠標特效：3個"_s << 3;
    QTest::newRow("Windows") << u"ToolButton_Windows"_s << u"窗口特效：0個"_s << 0;
    QTest::newRow("Picture") << u"ToolButton_Picture"_s << u"圖片特效：0個"_s << 0;
    QTest::newRow("Play") << u"ToolButton_Play"_s << u"娛樂特效：0個"_s << 0;
    QTest::newRow("Menu label differs, section case")
        << u"ToolButton_Menu"_s << u"菜單特效：1個"_s << 1;
    QTest::newRow("Other") << u"ToolButton_Other"_s << u"其他特效：0個"_s << 0;
    QTest::newRow("Personal, Number 0") << u"ToolButton_Personal"_s << u"個人特效：0個"_s << 0;
}

// Changing the category must replace the rows, drop the selection and leave exactly one button
// down.
void TestMainWindow::categoryButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, label);
    QFETCH(int, rows);
    WindowHarness h;
    writeStandardCatalogue(h.fx);
    h.open();
    h.click(button.toLatin1().constData());
    QCOMPARE(h.label(), label);
    QCOMPARE(h.rowCount(), rows);
    QCOMPARE(h.selectedRow(), -1);
    // Counts the checked buttons and does not just look at the clicked one, so an old button that
    // stayed down is noticed.
    int down = 0;
    for (auto *b : h.child<QWidget>("ToolBar2")->findChildren<QToolButton *>())
        down += b->isChecked() ? 1 : 0;
    QCOMPARE(down, 1);
    QVERIFY(h.child<QToolButton>(button.toLatin1().constData())->isChecked());
}

// The catalogue is rewritten while the window is open, then the button that is already down is
// clicked. Only a fresh read of the file can turn two rows into three.
void TestMainWindow::clickingTheDownButtonReloads()
{
    WindowHarness h;
    writeStandardCatalogue(h.fx);
    h.open();
    // Good002 is left out on purpose. Number decides how many rows there are, so the gap stays as
    // a row and Good003 keeps its place as the third.
    h.fx.writeText(QStringLiteral("system/jsp.vrn"),
        iniText({ "[Good]", "Number=3", "Good001=0|a|0|", "Good003=1|c|0|x.vrn|" }));
    h.click("ToolButton_Good");
    QVERIFY(h.child<QToolButton>("ToolButton_Good")->isChecked());
    QCOMPARE(h.label(), QStringLiteral("精靈特效：3個"));
    QCOMPARE(h.rowCount(), 3);
    QCOMPARE(h.rowText(1), QString()); // missing key: empty caption, plain icon
    QCOMPARE(h.rowText(2), QStringLiteral("c"));
}

// Absent index files count as empty categories: no rows, a label with 0 and no message.
void TestMainWindow::missingCatalogue()
{
    WindowHarness h; // no index files at all
    h.open();
    QCOMPARE(h.label(), QStringLiteral("精靈特效：0個"));
    for (const char *b : { "ToolButton_Time", "ToolButton_Menu", "ToolButton_Personal" }) {
        h.click(b);
        QCOMPARE(h.rowCount(), 0);
    }
    // Personal was the last button clicked in the loop, so its label is the one showing.
    QCOMPARE(h.label(), QStringLiteral("個人特效：0個"));
    QVERIFY(h.seam.messages.isEmpty());
}

// The list under test has two rows, so row 1 is the last valid one and row 2 the first outside.
void TestMainWindow::listIndexes_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("underRow");
    QTest::addColumn<bool>("valid");
    QTest::newRow("first") << 0 << 0 << false << true;
    QTest::newRow("last") << 1 << 0 << false << true;
    QTest::newRow("past the last") << 2 << 0 << false << false;
    QTest::newRow("before the first") << -1 << 0 << false << false;
    QTest::newRow("second column") << 0 << 1 << false << false;
    QTest::newRow("under a row") << 0 << 0 << true << false;
}

// The list's model answers index() itself: as a flat list of the rows shown would.
void TestMainWindow::listIndexes()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, underRow);
    QFETCH(bool, valid);
    WindowHarness h;
    writeStandardCatalogue(h.fx);
    h.open();
    const QAbstractItemModel *model = h.list()->model();
    QCOMPARE(model->rowCount(), 2);
    // A valid parent asks for children of a row. A flat list has none, so even row 0, column 0
    // must be invalid there.
    const QModelIndex parent = underRow ? model->index(0, 0) : QModelIndex();
    const QModelIndex index = model->index(row, column, parent);
    QCOMPARE(index.isValid(), valid);
    // hasIndex() works from the row and column counts and not from index(), so comparing both
    // catches a model whose two answers differ.
    QCOMPARE(model->hasIndex(row, column, parent), valid);
    if (valid) {
        QCOMPARE(index.row(), row);
        QCOMPARE(index.column(), 0);
        QCOMPARE(index.model(), model);
        QCOMPARE(index.parent(), QModelIndex());
        QCOMPARE(index.data().toString(), h.rowText(row));
    }
}

// A huge Number must not make the list equally huge. The label repeats the number from the file,
// while the rows are limited to the two real records plus at most 100,000 more.
void TestMainWindow::countBeyondRecordsIsBounded()
{
    WindowHarness h;
    h.fx.writeText(QStringLiteral("system/jsp.vrn"),
        iniText({ "[Good]", "Number=2000000000", "Good001=0|first|0|", "Good002=0|second|0|" }));
    h.open();
    QCOMPARE(h.label(), QStringLiteral("精靈特效：2000000000個"));
    QVERIFY(h.rowCount() > 2);
    QVERIFY(h.rowCount() <= 2 + 100000);
    QCOMPARE(h.rowText(1), QStringLiteral("second"));
    // The view copes with the whole range: the last row can be reached and shown.
    h.list()->scrollToBottom();
    h.click("SpeedButton_Down");
    QCOMPARE(h.selectedRow(), 0);
}

// Without a selection both buttons go to row 0, and at either end they stay where they are.
void TestMainWindow::stepButtons_data()
{
    QTest::addColumn<int>("start"); // -1: no row selected
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("expected");
    QTest::newRow("down, no selection") << -1 << u"SpeedButton_Down"_s << 0;
    QTest::newRow("down, middle") << 1 << u"SpeedButton_Down"_s << 2;
    QTest::newRow("down on last keeps it") << 2 << u"SpeedButton_Down"_s << 2;
    QTest::newRow("up, no selection") << -1 << u"SpeedButton_Up"_s << 0;
    QTest::newRow("up, middle") << 1 << u"SpeedButton_Up"_s << 0;
    QTest::newRow("up on first keeps it") << 0 << u"SpeedButton_Up"_s << 0;
}

void TestMainWindow::stepButtons()
{
    QFETCH(int, start);
    QFETCH(QString, button);
    QFETCH(int, expected);
    WindowHarness h;
    writeStandardCatalogue(h.fx);
    // One code file per row, each with its own text: row 0 loads "code 1" and row 2 loads "code
    // 3".
    for (int n = 1; n <= 3; ++n)
        h.fx.writeText(QStringLiteral("time/00%1.bos").arg(n), QStringLiteral("code %1").arg(n));
    h.open();
    h.click("ToolButton_Time");
    // For a start of -1 nothing is clicked, which leaves the list without a selection as the
    // category change made it.
    if (start >= 0)
        h.clickRow(start);
    QCOMPARE(h.selectedRow(), start);
    h.click(button.toLatin1().constData());
    QCOMPARE(h.selectedRow(), expected);
    // The step selects like a click: the effect is shown.
    QCOMPARE(h.code()->toPlainText(), QStringLiteral("code %1").arg(expected + 1));
    // The item number counts from 1 while rows count from 0, so a step to row 2 gives 3.
    QCOMPARE(h.window->lastItemNumber(), expected + 1);
}

// The catalogue has no Text section, so this category is empty. Both buttons must leave the
// selection and the code box alone and report nothing.
void TestMainWindow::stepButtonsOnEmptyList()
{
    WindowHarness h;
    writeStandardCatalogue(h.fx);
    h.open();
    h.click("ToolButton_Text");
    const QString before = h.code()->toPlainText();
    h.click("SpeedButton_Down");
    h.click("SpeedButton_Up");
    QCOMPARE(h.rowCount(), 0);
    QCOMPARE(h.selectedRow(), -1);
    QCOMPARE(h.code()->toPlainText(), before);
    QVERIFY(h.seam.messages.isEmpty());
}

// The hint follows the selected row and is emptied when nothing is selected, so it never keeps an
// old number.
void TestMainWindow::listClickSetsHint()
{
    WindowHarness h;
    // Number=6 without any records is enough here: the rows exist with empty captions, and row 4
    // can be clicked.
    h.fx.writeText(QStringLiteral("system/jsp.vrn"), iniText({ "[Time]", "Number=6" }));
    h.open();
    h.click("ToolButton_Time");
    // The click handler is called directly to reach the case of a click with no row selected.
    h.window->ListView_JspNameClick();
    QCOMPARE(h.list()->toolTip(), QString());
    h.clickRow(4);
    // Row 4 is announced as the fifth effect. The check retries, so the hint may also be set once
    // the event loop has run.
    QTRY_COMPARE(h.list()->toolTip(), QStringLiteral("第5個特效"));
    h.seam.messages.clear(); // the missing code files were reported
    h.clearSelection();
    h.window->ListView_JspNameClick();
    QCOMPARE(h.list()->toolTip(), QString());
}

void TestMainWindow::hintSetWhenTheMessageBoxTookTheRelease()
{
    WindowHarness h;
    h.fx.writeText(QStringLiteral("system/jsp.vrn"), iniText({ "[Time]", "Number=3" }));
    h.open();
    h.click("ToolButton_Time");
    // The press selects an effect whose file is missing; the modal failure message then
    // takes the release, so the list never sees it.
    QAbstractItemView *view = h.list();
    // Only the press is sent. The effect loads during it, and the hint must appear although no
    // release follows.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {},
        view->visualRect(view->model()->index(2, 0)).center());
    // Checked straight after the press, which shows that the failure message came from the press
    // itself.
    QCOMPARE(h.seam.messages.size(), 1);
    QCOMPARE(h.seam.messages[0].text, QStringLiteral("加載該特效失敗！"));
    QTRY_COMPARE(h.list()->toolTip(), QStringLiteral("第3個特效"));
}

// Steps: p = press, m = move, r = release; L / R the button; then x,y in the title image.
void TestMainWindow::drag_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QPoint>("offset"); // the window's expected move from where it started
    QTest::addColumn<bool>("dragging");
    // The offset is the pointer's move from the press point: 150 - 100 = 50 across and 30 - 10 =
    // 20 down.
    QTest::newRow("left drag follows the pointer")
        << u"pL100,10 m150,30"_s << QPoint(50, 20) << true;
    // The last move would add another 150 pixels across if the release had not ended the drag.
    QTest::newRow("release ends the drag")
        << u"pL100,10 m150,30 rL150,30 m300,30"_s << QPoint(50, 20) << false;
    QTest::newRow("right button does not drag") << u"pR100,10 m150,30"_s << QPoint(0, 0) << false;
    // Any button's release stops a drag, even one started with the left button, so the move that
    // follows has no effect.
    QTest::newRow("second button's release ends it")
        << u"pL100,10 pR100,10 rR100,10 m200,30"_s << QPoint(0, 0) << false;
    // The second press makes (150, 30) the new anchor. The move to (160, 35) then adds (10, 5) to
    // the earlier (50, 20), giving (60, 25).
    QTest::newRow("second press re-anchors")
        << u"pL100,10 m150,30 pR150,30 m160,35"_s << QPoint(60, 25) << true;
}

void TestMainWindow::drag()
{
    QFETCH(QString, steps);
    QFETCH(QPoint, offset);
    QFETCH(bool, dragging);
    WindowHarness h;
    h.open();
    QWidget *title = h.child("Image_Top");
    // The window's first position is up to the platform, so only the difference from it is
    // compared.
    const QPoint start = h.window->pos();
    for (const QString &step : steps.split(u' ')) {
        const QChar kind = step[0];
        const bool hasButton = kind != u'm';
        const Qt::MouseButton button
            = hasButton && step[1] == u'R' ? Qt::RightButton : Qt::LeftButton;
        // A press or release has its button letter at index 1, so its coordinates start at index
        // 2; a move has no letter and they start at 1. "pL100,10" and "m100,10" both give (100,
        // 10).
        const QStringList xy = step.mid(hasButton ? 2 : 1).split(u',');
        const QPoint pos(xy[0].toInt(), xy[1].toInt());
        if (kind == u'p')
            QTest::mousePress(title, button, {}, pos);
        else if (kind == u'r')
            QTest::mouseRelease(title, button, {}, pos);
        else
            QTest::mouseMove(title, pos);
    }
    QCOMPARE(h.window->pos() - start, offset);
    QCOMPARE(h.window->drag().Dragging, dragging);
}

// The first two names are a control and a menu action. "system" names neither and ends up in the
// branch that calls close() on the window.
void TestMainWindow::closeUnloadsOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close hot spot") << u"Image_Close"_s;
    QTest::newRow("exit menu item") << u"menu_Exit"_s;
    QTest::newRow("system close") << u"system"_s;
}

void TestMainWindow::closeUnloadsOnce()
{
    QFETCH(QString, how);
    // Declared before the harness so that it is destroyed after it and is still there while the
    // window goes down.
    PluginLog log;
    WindowHarness h;
    writeStandardCatalogue(h.fx);
    h.open();
    // Row 0 is the record with the recorder plugin, so this click loads it and logs ShowForm.
    h.clickRow(0);
    QVERIFY(h.window->pluginSlot().shown());
    if (how == u"Image_Close")
        h.click("Image_Close");
    else if (how == u"menu_Exit")
        h.trigger("menu_Exit");
    else
        h.window->close();
    QVERIFY(!h.window->isVisible());
    // The window is destroyed before the log is read. Closing and destruction could both unload
    // the plugin, and a second CloseForm would make the list below too long.
    h.window.reset(); // FormDestroy
    QCOMPARE(log.calls(),
        QStringList({ QStringLiteral("recorder ShowForm"), QStringLiteral("recorder CloseForm") }));
}

// The button sets the list back to its starting width. It is not a toggle: a second click leaves
// 185 as it is.
void TestMainWindow::changeButtonRestoresListWidth()
{
    WindowHarness h;
    h.open();
    auto *splitter = h.child<QSplitter>("Splitter_Mid");
    // The sizes share the 678 pixels of the middle panel less the 5 of the splitter: 60 + 613 =
    // 673.
    splitter->setSizes({ 60, 613 });
    QCOMPARE(h.child("Panel_Mid_Left")->width(), 60);
    // The button row keeps its places however narrow the list gets.
    QCOMPARE(h.child("SpeedButton_Preview")->pos(), QPoint(30, 4));
    h.click("SpeedButton_Change");
    QCOMPARE(h.child("Panel_Mid_Left")->width(), 185);
    // The 11 pixels of the left border plus the list's 185 put the splitter at 196.
    QCOMPARE(h.child("Splitter1")->mapTo(h.window.get(), QPoint(0, 0)).x(), 196);
    h.click("SpeedButton_Change");
    QCOMPARE(h.child("Panel_Mid_Left")->width(), 185);
}

void TestMainWindow::bandsSwapRows()
{
    WindowHarness h;
    h.open();
    QWidget *gripper = h.child("Gripper2");
    // From y = 13 to y = -13 is 26 pixels upwards, the distance between the two button rows at 70
    // and 44, so the pointer ends up in the other row.
    QTest::mousePress(gripper, Qt::LeftButton, {}, QPoint(4, 13));
    // Moves with the button held: QTest::mouseMove carries no buttons.
    QMouseEvent up(QEvent::MouseMove, QPointF(4, -13), gripper->mapToGlobal(QPointF(4, -13)),
        Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(gripper, &up);
    QTest::mouseRelease(gripper, Qt::LeftButton, {}, QPoint(4, -13));
    // The two rows have traded heights while both keep their left edge at 20.
    QCOMPARE(h.child("ToolButton_Good")->mapTo(h.window.get(), QPoint(0, 0)), QPoint(20, 44));
    QCOMPARE(h.child("ToolButton_Set")->mapTo(h.window.get(), QPoint(0, 0)), QPoint(20, 70));
    // A drag within the band's own row changes nothing.
    QMouseEvent same(QEvent::MouseMove, QPointF(30, 5), gripper->mapToGlobal(QPointF(30, 5)),
        Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(gripper, &same);
    QCOMPARE(h.child("ToolButton_Good")->mapTo(h.window.get(), QPoint(0, 0)), QPoint(20, 44));
    h.click("ToolButton_Time"); // the buttons still work where they are
    // No catalogue was written for this test, so a working button shows up as the changed label
    // with a count of 0.
    QCOMPARE(h.label(), u"時間特效：0個"_s);
}

// The texts are compared exactly, in order, with the & marks and the trailing dots, so any new,
// moved or renamed item needs a change here.
void TestMainWindow::menus_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("items"); // "-" for a separator
    QTest::newRow("settings") << u"ToolButton_Set"_s
                              << QStringList { u"代碼字體(&F)..."_s, u"背景顏色(&C).."_s,
                                     u"語法著色"_s, u"-"_s, u"網頁編碼：Big5"_s,
                                     u"網頁編碼：UTF-8"_s, u"-"_s, u"退出程序(&X)"_s };
    QTest::newRow("code") << u"ToolButton_Code"_s
                          << QStringList { u"複製(&C)"_s, u"貼上(&V)"_s, u"剪下(&X)"_s, u"-"_s,
                                 u"預覽特效"_s, u"複製特效(&L)"_s, u"儲存特效(&S)"_s, u"-"_s,
                                 u"搜尋特效(&S)…"_s };
    QTest::newRow("tools") << u"ToolButton_Tools"_s << QStringList { u"個人特效箱(&P)..."_s };
    QTest::newRow("help") << u"ToolButton_Help"_s
                          << QStringList { u"使用方法(&H)"_s, u"咨詢信箱(&E)"_s, u"Orvex主頁(&H)"_s,
                                 u"-"_s, u"關於本軟件(&A)..."_s };
}

void TestMainWindow::menus()
{
    QFETCH(QString, button);
    QFETCH(QStringList, items);
    WindowHarness h;
    h.open();
    QMenu *menu = h.child<QToolButton>(button.toLatin1().constData())->menu();
    QVERIFY(menu);
    QStringList texts;
    for (QAction *a : menu->actions()) {
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // The image lists hold the original items' icons; the later ones have none.
        const bool later = a->objectName() == u"Set_Highlight" || a->objectName() == u"Code_Search"
            || a->objectName() == u"Set_Big5" || a->objectName() == u"Set_Utf8";
        // Separators and the items named above are exempt; every other item must have an icon, so
        // a new item without one has to be added to that list.
        if (!a->isSeparator() && !later)
            QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
    }
    QCOMPARE(texts, items);
}

// The letters are those marked with & in the captions of the four menu buttons.
void TestMainWindow::menuAccelerators_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+F") << int(Qt::Key_F) << u"PopupMenu_Set"_s;
    QTest::newRow("Alt+C") << int(Qt::Key_C) << u"PopupMenu_Code"_s;
    QTest::newRow("Alt+Y") << int(Qt::Key_Y) << u"PopupMenu_Tools"_s;
    QTest::newRow("Alt+H") << int(Qt::Key_H) << u"PopupMenu_Help"_s;
}

void TestMainWindow::menuAccelerators()
{
    QFETCH(int, key);
    QFETCH(QString, menu);
    WindowHarness h;
    h.open();
    h.window->activateWindow();
    QString opened;
    QTimer probe;
    // An open menu can run its own event loop and hold up keyClick until it closes. The timer
    // keeps firing inside that loop, so it can note the popup's name and close it. Without it the
    // test could hang.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            opened = popup->objectName();
            popup->close();
        }
    });
    probe.start(10);
    QTest::keyClick(h.window.get(), Qt::Key(key), Qt::AltModifier);
    // Retries, because the popup may open only after keyClick has returned and is then found by a
    // later timer tick.
    QTRY_COMPARE(opened, menu);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
