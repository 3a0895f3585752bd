// Damaged plug-in files: a wizard's library and the personal box library replaced by
// something that is no library, or cut short. The window must show its failure message
// and go on; it must neither block on a FIFO nor die on a short file. And careless
// wizards: a form left in the panel after CloseForm must not outlive the library.
#include <QtTest>

#include "damage.h"
#include "librarymapped.h"
#include "pluginlog.h"

using namespace Qt::StringLiterals;

class TestDamagedPlugins : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void damagedLibrary_data();
    void damagedLibrary();
    void formLeftBehind_data();
    void formLeftBehind();
};

namespace {

QByteArray builtPlugin(const QString &name)
{
    QFile in(QStringLiteral(VANTELLE_TEST_PLUGIN_DIR "/") + name);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

void TestDamagedPlugins::damagedLibrary_data()
{
    QTest::addColumn<bool>("box"); // the personal box library, not a wizard's
    QTest::addColumn<Damage>("damage");

    const Damage damages[] = { Damage::None, Damage::Missing, Damage::Mode000, Damage::Fifo,
        Damage::Directory, Damage::SymlinkLoop, Damage::Dangling, Damage::Device, Damage::GoodLink,
        Damage::Empty, Damage::Truncated, Damage::ZeroTail, Damage::ProcFile };
    for (bool box : { false, true }) {
        for (Damage damage : damages)
            QTest::addRow(
                "%s: %s", box ? "box" : "wizard", damageName(damage, "library").constData())
                << box << damage;
    }
}

void TestDamagedPlugins::damagedLibrary()
{
    QFETCH(bool, box);
    QFETCH(Damage, damage);
    PluginLog log;
    WindowHarness h;
    const QString relative = box ? u"system/personaladd.vrn"_s : u"system/wizard.vrn"_s;
    h.fx.write(u"system/jsp.vrn"_s,
        "[Good]\r\nNumber=2\r\nGood001=0|fine|0|\r\nGood002=1|w|0|wizard.vrn|\r\n");
    writeGoodEffect(h.fx);
    const QByteArray library = builtPlugin(u"recorder.vrn"_s);
    QVERIFY(!library.isEmpty());
    std::unique_ptr<FifoWatch> fifo;
    applyDamage(h.fx, relative, damage, library, fifo);
    h.open();
    if (box) {
        h.trigger("Personal_Jsp");
    } else {
        h.clickRow(1);
        QVERIFY(h.window->currentIsWizard());
    }

    if (fifo)
        QVERIFY2(!fifo->opened(), "the window opened a FIFO as a plug-in library");
    const bool loads = damage == Damage::None || damage == Damage::GoodLink
        || (damage == Damage::Mode000 && runsAsRoot());
    QCOMPARE(h.window->pluginSlot().shown(), loads);
    if (loads) {
        QVERIFY(h.seam.messages.isEmpty());
        QCOMPARE(log.calls(), QStringList { u"recorder ShowForm"_s });
    } else {
        QCOMPARE(h.seam.messages.size(), 1);
        const QString text = h.seam.messages[0].text;
        if (box)
            QVERIFY2(text.startsWith(u"加載錯誤，請到"_s) && text.endsWith(u"重新下載程序！"_s),
                qPrintable(text));
        else
            QCOMPARE(text, u"加載該特效失敗！"_s);
        QCOMPARE(h.seam.messages[0].style, ErrorBox);
        QVERIFY(log.calls().isEmpty());
        h.seam.messages.clear();
    }
    verifyStillWorks(h);
    if (loads)
        QCOMPARE(log.calls(), (QStringList { u"recorder ShowForm"_s, u"recorder CloseForm"_s }));
    if (damage == Damage::Mode000)
        QFile::setPermissions(h.fx.path(relative), QFile::ReadOwner | QFile::WriteOwner);
}

void TestDamagedPlugins::formLeftBehind_data()
{
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<bool>("byClosing"); // unloaded by closing the window, not by a selection
    for (const char *fault : { "leaves_form", "delete_later", "close_throws" }) {
        const QString plugin = u"faulty_"_s + QLatin1String(fault) + u".vrn"_s;
        QTest::addRow("%s, next selection", fault) << plugin << false;
        QTest::addRow("%s, window closed", fault) << plugin << true;
    }
}

// The form's code is unmapped with the library: whatever of it the plug-in left in the
// panel must be gone by then, or the next paint or the window's destruction crashes.
void TestDamagedPlugins::formLeftBehind()
{
    QFETCH(QString, plugin);
    QFETCH(bool, byClosing);
    WindowHarness h;
    h.fx.write(u"system/jsp.vrn"_s,
        "[Good]\r\nNumber=2\r\nGood001=0|fine|0|\r\nGood002=1|w|0|wizard.vrn|\r\n");
    writeGoodEffect(h.fx);
    const QString library = h.fx.path(u"system/wizard.vrn"_s);
    QVERIFY(QFile::copy(QStringLiteral(FAULTY_PLUGIN_DIR "/") + plugin, library));
    h.open();
    h.clickRow(1);
    QWidget *panel = h.child("Panel_Code");
    QVERIFY(h.window->pluginSlot().shown());
    QVERIFY(panel->findChild<QWidget *>(u"FaultyForm"_s));

    if (byClosing) {
        h.window.reset();
    } else {
        h.clickRow(0);
        QVERIFY(!h.window->pluginSlot().shown());
        QVERIFY(!panel->findChild<QWidget *>(u"FaultyForm"_s));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        h.window->repaint();
        QCOMPARE(h.code()->toPlainText(), QString::fromLatin1(GoodCode));
    }
    QVERIFY(!libraryMapped(library));
}

QTEST_MAIN(TestDamagedPlugins)
#include "tst_damagedplugins.moc"
