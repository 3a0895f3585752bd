// Opening the personal effects box in the plug-in slot, and how it shares the slot.
#include <QtTest>

#include "pluginlog.h"
#include "windowharness.h"

using namespace Qt::StringLiterals;

// Checks the slot over the code box, which holds one plug-in form at a time: a wizard started by a
// catalogue row, or the box opened by Personal_Jsp. A test writes its catalogue and plug-ins into
// the fixture before open(), then reads from PluginLog the order in which forms were shown and
// closed. The preview, copy and save commands are followed along with it, as they go off while the
// box is shown and come back once another selection closes it.
class TestBoxSlot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opens();
    void replacesWizard();
    void reopening();
    void loadFailure_data();
    void loadFailure();
    void selectionClosesIt();
    void categorySwitchKeepsIt();
    void outputStaysOffWithWizardFlag();
};

namespace {

// The same text is expected for every row of loadFailure_data, whatever made the loading fail.
const QString Failure = u"加載錯誤，請到vantelle.example.org重新下載程序！"_s;

void writeCatalogue(const Fixture &fx, const QString &box = u"nooutput.vrn"_s)
{
    // Row 0 of the first category is a wizard run by recorder.vrn; row 1 is plain text from
    // system/002.bos. The other category has one plain row, read from time/001.bos.
    fx.writeText(u"system/jsp.vrn"_s,
        u"[Good]\nNumber=2\nGood001=1|精靈|0|recorder.vrn|\nGood002=0|普通|0|\n"
        u"[Time]\nNumber=1\nTime001=0|鐘|0|\n"_s);
    fx.writeText(u"system/002.bos"_s, u"plain"_s);
    fx.writeText(u"time/001.bos"_s, u"time"_s);
    fx.installPlugin(u"recorder.vrn"_s, u"recorder.vrn"_s);
    // Whatever library a test picks is installed under the one name personaladd.vrn; an empty name
    // installs none.
    if (!box.isEmpty())
        fx.installPlugin(box, u"personaladd.vrn"_s);
}

bool outputCommandsEnabled(const WindowHarness &h)
{
    // The preview button is the yardstick for the other five commands. A mismatch stops the whole
    // run through qFatal, because QVERIFY can't be used in a function that returns a value.
    const bool button = h.child("SpeedButton_Preview")->isEnabled();
    for (const char *name : { "SpeedButton_Copy", "SpeedButton_Save" })
        if (h.child(name)->isEnabled() != button)
            qFatal("output buttons out of step");
    for (const char *name : { "Code_Preview", "Code_CopyAll", "Code_Save" })
        if (h.window->findChild<QAction *>(QLatin1String(name))->isEnabled() != button)
            qFatal("output menu items out of step");
    return button;
}

} // namespace

void TestBoxSlot::opens()
{
    // Declared before the harness, so it outlives the window and any plug-in call made while that
    // is destroyed.
    PluginLog log;
    WindowHarness h;
    writeCatalogue(h.fx);
    h.open();
    h.clickRow(1);
    // Kept for comparison: opening the box is not a selection, so number, row and text must stay
    // as row 1 left them.
    const int last = h.window->lastItemNumber();
    h.trigger("Personal_Jsp");
    QCOMPARE(log.calls(), QStringList { u"nooutput ShowForm"_s });
    QVERIFY(h.window->pluginSlot().shown());
    QVERIFY(!outputCommandsEnabled(h));
    QCOMPARE(h.window->lastItemNumber(), last);
    QCOMPARE(h.selectedRow(), 1);
    QCOMPARE(h.code()->toPlainText(), u"plain"_s); // beneath the box's form
    QVERIFY(h.seam.messages.isEmpty());
}

void TestBoxSlot::replacesWizard()
{
    PluginLog log;
    WindowHarness h;
    writeCatalogue(h.fx);
    h.open();
    h.clickRow(0);
    h.trigger("Personal_Jsp");
    // The order matters: the wizard's form is closed before the box shows its own.
    QCOMPARE(log.calls(),
        (QStringList { u"recorder ShowForm"_s, u"recorder CloseForm"_s, u"nooutput ShowForm"_s }));
    QVERIFY(!outputCommandsEnabled(h));
}

void TestBoxSlot::reopening()
{
    PluginLog log;
    WindowHarness h;
    writeCatalogue(h.fx);
    h.open();
    h.trigger("Personal_Jsp");
    h.child("Panel_Code")->setFocus(); // the menu stays usable while the box is shown
    h.trigger("Personal_Jsp");
    QCOMPARE(log.calls(),
        (QStringList { u"nooutput ShowForm"_s, u"nooutput CloseForm"_s, u"nooutput ShowForm"_s }));
    // One form left shows that the first was removed, not just covered by the second.
    QCOMPARE(h.child("Panel_Code")->findChildren<QWidget *>(u"TestPluginForm"_s).size(), 1);
}

void TestBoxSlot::loadFailure_data()
{
    QTest::addColumn<QString>("box"); // empty: no library at all
    QTest::newRow("missing") << QString();
    QTest::newRow("not a library") << u"notalib.vrn"_s;
    QTest::newRow("no CloseForm") << u"noclose.vrn"_s;
    QTest::newRow("ShowForm throws") << u"throwing.vrn"_s;
}

void TestBoxSlot::loadFailure()
{
    QFETCH(QString, box);
    PluginLog log;
    WindowHarness h;
    writeCatalogue(h.fx, box);
    h.open();
    h.clickRow(0); // a wizard is shown first
    h.trigger("Personal_Jsp");
    QCOMPARE(h.seam.messages.size(), 1);
    QCOMPARE(h.seam.messages[0].text, Failure);
    QCOMPARE(h.seam.messages[0].caption, u"警告"_s);
    QCOMPARE(h.seam.messages[0].style, ErrorBox);
    // The slot ends up empty: the wizard was closed before the load was tried and is not brought
    // back.
    QVERIFY(!h.window->pluginSlot().shown());
    // Just the first two calls are compared, since a library that gets as far as ShowForm may log
    // more.
    QCOMPARE(
        log.calls().mid(0, 2), (QStringList { u"recorder ShowForm"_s, u"recorder CloseForm"_s }));
    QVERIFY(outputCommandsEnabled(h)); // they keep their state
    QVERIFY(!h.child("Panel_Code")->findChild<QWidget *>(u"TestPluginForm"_s));
}

void TestBoxSlot::selectionClosesIt()
{
    PluginLog log;
    WindowHarness h;
    writeCatalogue(h.fx);
    h.open();
    h.clickRow(1);
    h.trigger("Personal_Jsp");
    h.clickRow(1); // already selected: no change, the box stays
    QVERIFY(h.window->pluginSlot().shown());
    h.clickRow(0); // another row: the box closes, the wizard starts
    QCOMPARE(log.calls(),
        (QStringList { u"nooutput ShowForm"_s, u"nooutput CloseForm"_s, u"recorder ShowForm"_s }));
    QVERIFY(outputCommandsEnabled(h));
}

void TestBoxSlot::categorySwitchKeepsIt()
{
    PluginLog log;
    WindowHarness h;
    writeCatalogue(h.fx);
    h.open();
    h.trigger("Personal_Jsp");
    // Switching category selects no row, so the box stays until clickRow(0) below makes a real
    // selection.
    h.click("ToolButton_Time");
    QVERIFY(h.window->pluginSlot().shown());
    QVERIFY(!outputCommandsEnabled(h));
    h.clickRow(0);
    QCOMPARE(h.code()->toPlainText(), u"time"_s);
    QVERIFY(outputCommandsEnabled(h));
    QCOMPARE(log.calls(), (QStringList { u"nooutput ShowForm"_s, u"nooutput CloseForm"_s }));
}

void TestBoxSlot::outputStaysOffWithWizardFlag()
{
    PluginLog log;
    WindowHarness h;
    writeCatalogue(h.fx, u"recorder2.vrn"_s); // a box that happens to export OutputCode
    h.open();
    // The wizard row stays current beneath the box, so its flag alone would suggest that a plug-in
    // can supply the code.
    h.clickRow(0);
    h.trigger("Personal_Jsp");
    QVERIFY(h.window->currentIsWizard());
    QVERIFY(!outputCommandsEnabled(h));
    h.code()->setPlainText(u"kept"_s);
    // Called directly, because a click on the disabled button would never arrive. The text "kept"
    // would be replaced if code were fetched from the box.
    h.window->SpeedButton_PreviewClick(); // even if reached, no OutputCode is called
    QCOMPARE(h.code()->toPlainText(), u"kept"_s);
    QVERIFY(!log.calls().join(u' ').contains(u"OutputCode"_s));
    h.clickRow(1);
    QVERIFY(!h.window->currentIsWizard());
    QVERIFY(outputCommandsEnabled(h));
}

QTEST_MAIN(TestBoxSlot)
#include "tst_boxslot.moc"
