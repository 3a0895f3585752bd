// The real box in the real main window: what the user sees after a change.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "librarymapped.h"
#include "windowharness.h"

using namespace Qt::Literals::StringLiterals;

class TestPersonalHost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addedEffectIsListedAfterTheCategoryClick();
};

void TestPersonalHost::addedEffectIsListedAfterTheCategoryClick()
{
    WindowHarness h;
    // The index starts with a count of 0, so the one row found later can come only from the save
    // made in the box.
    h.fx.write(u"system/personal.vrn"_s, "[Personal]\r\nNumber=0\r\n");
    const QString library = h.fx.path(u"system/personaladd.vrn"_s);
    // The library goes into this catalogue's own system folder before the window opens, so the
    // menu entry loads this copy and the box works on this catalogue.
    QVERIFY(QFile::copy(QStringLiteral(PERSONALBOX_PLUGIN_FILE), library));
    h.open();

    h.trigger("Personal_Jsp");
    QWidget *panel = h.child("Panel_Code");
    auto *box = panel->findChild<QWidget *>(u"PersonalBoxForm"_s);
    QVERIFY(box);
    QCOMPARE(box->geometry(), panel->rect());
    QVERIFY(box->isVisible());

    auto *name = box->findChild<QLineEdit *>(u"LineEdit_Name"_s);
    // QTest::keyClicks passes text on as Latin-1 characters, which would lose the Chinese ones, so
    // each character is sent as the text of a key event.
    for (const QChar ch : u"我的時鐘"_s)
        QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(ch), {});
    QTest::keyClicks(box->findChild<QPlainTextEdit *>(u"PlainTextEdit_Code"_s), u"<b>tick</b>"_s);
    // Without the environment variable no picture is taken, and the test checks the same things
    // either way.
    if (const QByteArray snapshot = qgetenv("PERSONALBOX_SNAPSHOT"); !snapshot.isEmpty()) {
        QCoreApplication::processEvents(); // lay out the caption's new text first
        h.window->grab().save(QString::fromLocal8Bit(snapshot));
    }
    QTest::mouseClick(box->findChild<QPushButton *>(u"PushButton_Save"_s), Qt::LeftButton);

    h.click("ToolButton_Personal");
    QCOMPARE(h.label(), u"個人特效：1個"_s);
    QCOMPARE(h.rowCount(), 1);
    QCOMPARE(h.rowText(0), u"我的時鐘"_s);

    // Selecting the effect closes the box and shows the code it wrote.
    h.clickRow(0);
    QVERIFY(!panel->findChild<QWidget *>(u"PersonalBoxForm"_s));
    // Closing the box must also unload the library, not just hide or delete its widget.
    QVERIFY(!libraryMapped(library));
    QCOMPARE(h.code()->toPlainText(), u"<b>tick</b>"_s);
    QVERIFY(h.seam.messages.isEmpty());
}

QTEST_MAIN(TestPersonalHost)
#include "tst_personalhost.moc"
