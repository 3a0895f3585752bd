// What a screen reader learns through Qt's accessibility interface: every control a user
// can act on has a role and a Traditional Chinese name, and the hot spots can be pressed.
#include <QAccessible>
#include <QtTest>

#include "ui/form_about.h"
#include "windowharness.h"

using namespace Qt::StringLiterals;

// The two control tables share their columns and one check, and each row builds a fresh window, so
// no row depends on what another did.
class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mainWindowControls_data();
    void mainWindowControls();
    void aboutWindowControls_data();
    void aboutWindowControls();
    void hintsStayAsTheyAre();
    void listRowsAreNamed();
    void hotSpotsCanBePressed_data();
    void hotSpotsCanBePressed();
};

namespace {

// QFETCH needs the same types as these columns, so the role travels as an int and both tables must
// be filled in this order: object, role, name.
void addRows()
{
    QTest::addColumn<QString>("object"); // empty: the window itself
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
}

// Reads the current table row itself, so it works only inside a test whose data function called
// addRows(). The search starts at the given window, which matters because the main and about
// windows both have an Image_Close and an Image_Orvex.
void verifyControl(QWidget *window)
{
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    QWidget *widget = object.isEmpty() ? window : window->findChild<QWidget *>(object);
    QVERIFY2(widget, qPrintable(object));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface && iface->isValid());
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(int(iface->role()), role);
}

// Must run before the harness opens its window. Two effects are enough to prove the count and the
// order: the label row expects 2, and listRowsAreNamed() expects these names in this sequence.
void writeCatalogue(const Fixture &fx)
{
    fx.writeText(u"system/jsp.vrn"_s,
        iniText({ "[Good]", "Number=2", "Good001=0|回到頂端|0|", "Good002=0|跑馬燈|0|" }));
}

} // namespace

void TestAccessibility::mainWindowControls_data()
{
    addRows();
    // Already an int, so it can go straight into the role column; the other roles are converted
    // where they are used.
    const int button = QAccessible::Button;
    QTest::newRow("window") << QString() << int(QAccessible::Window) << u"Vantellev3.6"_s;
    QTest::newRow("title picture")
        << u"Image_Top"_s << int(QAccessible::TitleBar) << u"Vantellev3.6"_s;
    // The hot spots are pictures by object name, but they have to report the button role, or a
    // screen reader would not present them as something to press.
    QTest::newRow("home hot spot") << u"Image_Orvex"_s << button << u"Orvex首頁"_s;
    QTest::newRow("minimise hot spot") << u"Image_Minimize"_s << button << u"最小化"_s;
    QTest::newRow("close hot spot") << u"Image_Close"_s << button << u"關閉"_s;
    QTest::newRow("settings menu")
        << u"ToolButton_Set"_s << int(QAccessible::ButtonMenu) << u"軟件設置"_s;
    QTest::newRow("code menu") << u"ToolButton_Code"_s << int(QAccessible::ButtonMenu)
                               << u"特效代碼"_s;
    QTest::newRow("tools menu") << u"ToolButton_Tools"_s << int(QAccessible::ButtonMenu)
                                << u"網頁工具"_s;
    QTest::newRow("help menu") << u"ToolButton_Help"_s << int(QAccessible::ButtonMenu)
                               << u"軟件幫助"_s;
    QTest::newRow("category row") << u"ToolBar2"_s << int(QAccessible::ToolBar) << u"特效分類"_s;
    QTest::newRow("a category") << u"ToolButton_Mouse"_s << int(QAccessible::CheckBox)
                                << u"滑鼠特效"_s;
    // The 2 comes from the catalogue that mainWindowControls() writes, so the two have to change
    // together.
    QTest::newRow("count label") << u"Label_JspNumber"_s << int(QAccessible::StaticText)
                                 << u"精靈特效：2個"_s;
    QTest::newRow("next") << u"SpeedButton_Down"_s << button << u"下一個"_s;
    QTest::newRow("previous") << u"SpeedButton_Up"_s << button << u"上一個"_s;
    QTest::newRow("list") << u"ListView_JspName"_s << int(QAccessible::List) << u"特效列表"_s;
    QTest::newRow("mail") << u"SpeedButton_Email"_s << button << u"咨詢信箱"_s;
    QTest::newRow("home page") << u"SpeedButton_HomePage"_s << button << u"Orvex主頁"_s;
    QTest::newRow("list width") << u"SpeedButton_Change"_s << button << u"還原清單寬度"_s;
    QTest::newRow("preview") << u"SpeedButton_Preview"_s << button << u"預覽特效"_s;
    QTest::newRow("copy") << u"SpeedButton_Copy"_s << button << u"複製特效"_s;
    QTest::newRow("save") << u"SpeedButton_Save"_s << button << u"儲存特效"_s;
    QTest::newRow("help") << u"SpeedButton_Help"_s << button << u"使用幫助"_s;
    // The name is the same as the code menu's; the role is what tells the two apart.
    QTest::newRow("code box") << u"RichEdit_Code"_s << int(QAccessible::EditableText)
                              << u"特效代碼"_s;
    QTest::newRow("code panel") << u"Panel_Code"_s << int(QAccessible::Pane) << u"代碼面板"_s;
    // A null QString compares equal to an empty name, so this row fails as soon as the panel is
    // given one.
    QTest::newRow("a panel, no frame")
        << u"Panel_Mid_Left_Top"_s << int(QAccessible::Pane) << QString();
}

void TestAccessibility::mainWindowControls()
{
    WindowHarness h;
    writeCatalogue(h.fx);
    h.open();
    verifyControl(h.window.get());
}

void TestAccessibility::aboutWindowControls_data()
{
    addRows();
    QTest::newRow("window") << QString() << int(QAccessible::Dialog) << u"關於本軟件"_s;
    QTest::newRow("close hot spot") << u"Image_Close"_s << int(QAccessible::Button) << u"關閉"_s;
    QTest::newRow("picture") << u"Image_Orvex"_s << int(QAccessible::Button) << u"Orvex首頁"_s;
    QTest::newRow("OK") << u"SpeedButton_OK"_s << int(QAccessible::Button) << u"確定"_s;
}

void TestAccessibility::aboutWindowControls()
{
    WindowHarness h;
    h.open();
    // Declared after the harness, so it is destroyed before the main window and the seam it was
    // given. It is checked without being shown.
    vantelle::ui::TForm_About about(h.seam, h.window.get());
    verifyControl(&about);
}

void TestAccessibility::hintsStayAsTheyAre()
{
    WindowHarness h;
    h.open();
    // The hint is in Simplified characters while the accessible name of the same hot spot, in the
    // table above, is in Traditional ones, so neither may be filled from the other.
    QWidget *close = h.child("Image_Close");
    QCOMPARE(close->toolTip(), u"关闭"_s);
    // The hint is the description, beside the name.
    QCOMPARE(
        QAccessible::queryAccessibleInterface(close)->text(QAccessible::Description), u"关闭"_s);
}

void TestAccessibility::listRowsAreNamed()
{
    WindowHarness h;
    writeCatalogue(h.fx);
    h.open();
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(h.list());
    // Collecting the children first and comparing whole lists checks number, order and names in
    // one step.
    QStringList names;
    for (int i = 0; i < list->childCount(); ++i)
        names << list->child(i)->text(QAccessible::Name);
    QCOMPARE(names, (QStringList { u"回到頂端"_s, u"跑馬燈"_s }));
}

void TestAccessibility::hotSpotsCanBePressed_data()
{
    QTest::addColumn<QString>("spot");
    QTest::newRow("close") << u"Image_Close"_s;
    QTest::newRow("minimise") << u"Image_Minimize"_s;
    QTest::newRow("home") << u"Image_Orvex"_s;
}

// Each press needs its own window, since closing or minimising would spoil it for the next spot.
void TestAccessibility::hotSpotsCanBePressed()
{
    QFETCH(QString, spot);
    WindowHarness h;
    h.open();
    // The temporary from toLatin1() lives to the end of this statement, long enough for child() to
    // use its characters.
    QAccessibleInterface *iface
        = QAccessible::queryAccessibleInterface(h.child(spot.toLatin1().constData()));
    QAccessibleActionInterface *actions = iface->actionInterface();
    QVERIFY(actions);
    // Compares the full list, so an additional action on a hot spot would fail too.
    QCOMPARE(actions->actionNames(), QStringList { QAccessibleActionInterface::pressAction() });
    // The checks below follow without running the event loop, so the press has to take effect
    // before this call returns. For the home spot, that effect is one address recorded by the seam
    // instead of a browser being started.
    actions->doAction(QAccessibleActionInterface::pressAction());
    if (spot == u"Image_Close")
        QVERIFY(!h.window->isVisible());
    else if (spot == u"Image_Minimize")
        QVERIFY(h.window->windowState() & Qt::WindowMinimized);
    else
        QCOMPARE(h.seam.opened.size(), 1);
}

// Widgets are created here, so the test needs a full application object.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
