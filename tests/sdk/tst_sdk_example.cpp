// The example wizard of the SDK, built against the installed SDK only, in the real main
// window: it shows its form, its code reaches the code box, and it is gone after CloseForm.
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

#include "librarymapped.h"
#include "windowharness.h"

using namespace Qt::Literals::StringLiterals;

class TestSdkExample : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsShowsOutputsAndUnloads();
};

void TestSdkExample::loadsShowsOutputsAndUnloads()
{
    WindowHarness h;
    h.fx.writeText(u"system/jsp.vrn"_s,
        u"[Good]\nNumber=2\nGood001=1|你好精靈|0|hello.vrn|\nGood002=0|普通|0|\n"_s);
    h.fx.writeText(u"system/002.bos"_s, u"plain code"_s);
    const QString library = h.fx.path(u"system/hello.vrn"_s);
    QVERIFY2(QFile::copy(QStringLiteral(HELLO_WIZARD_FILE), library), HELLO_WIZARD_FILE);
    h.open();

    h.clickRow(0);
    QWidget *panel = h.child("Panel_Code");
    auto *form = panel->findChild<QWidget *>(u"HelloForm"_s);
    QVERIFY(form && form->isVisible());
    QVERIFY(h.seam.messages.isEmpty());
    QCOMPARE(form->geometry(), panel->rect());
    h.click("SpeedButton_Change"); // the list back to its width: the panel may resize
    panel->resize(panel->width() - 40, panel->height());
    QCOMPARE(form->geometry(), panel->rect());

    // A character Big5 lacks arrives as a character reference.
    form->findChild<QLineEdit *>(u"Greeting"_s)->setText(u"四 😀"_s);
    form->findChild<QSpinBox *>(u"Count"_s)->setValue(2);
    h.click("SpeedButton_Copy");
    QCOMPARE(h.code()->toPlainText(), u"<p>四 &#128512;</p>\n<p>四 &#128512;</p>\n"_s);

    h.clickRow(1);
    QVERIFY(!panel->findChild<QWidget *>(u"HelloForm"_s));
    QCOMPARE(h.code()->toPlainText(), u"plain code"_s);
    QVERIFY2(!libraryMapped(library), "the example stayed mapped after CloseForm");
}

QTEST_MAIN(TestSdkExample)
#include "tst_sdk_example.moc"
