// The Qt side of the seam: file filters and the font dialog's colour.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QtTest>

#include "platform/fontdialog.h"
#include "platform/qtseam.h"

using namespace Qt::StringLiterals;
using vantelle::platform::FontChoice;
using vantelle::platform::FontDialog;

class TestQtSeam : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void focusComesBackAfterModal_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("message box") << u"message"_s;
        QTest::newRow("save dialog") << u"save"_s;
        QTest::newRow("font dialog") << u"font"_s;
        QTest::newRow("colour dialog") << u"colour"_s;
    }
    void focusComesBackAfterModal()
    {
        QFETCH(QString, dialog);
        QWidget owner;
        owner.resize(200, 100);
        owner.show();
        owner.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        bool closed = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                closed = true;
                static_cast<QDialog *>(modal)->reject();
            }
        });
        closer.start(20);
        vantelle::platform::QtSeam seam;
        if (dialog == u"message")
            seam.messageBox(&owner, u"text"_s, u"警告"_s, vantelle::platform::MbOk);
        else if (dialog == u"save")
            seam.saveFileName(&owner, u"網頁文件(*.htm)|*.htm"_s, QString());
        else if (dialog == u"font")
            seam.chooseFont(&owner, FontChoice{QFont(), Qt::black});
        else
            seam.chooseColor(&owner, Qt::black);
        QVERIFY(closed);
        QTRY_COMPARE(QApplication::activeWindow(), &owner);
    }

    void fileFilter_data()
    {
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QString>("qt");
        QTest::newRow("pattern in the label") << u"網頁文件(*.htm)|*.htm"_s << u"網頁文件(*.htm)"_s;
        QTest::newRow("pattern not in the label") << u"Pages|*.htm;*.html"_s << u"Pages (*.htm *.html)"_s;
        QTest::newRow("two entries") << u"A|*.a|B (*.b)|*.b"_s << u"A (*.a);;B (*.b)"_s;
    }
    void fileFilter()
    {
        QFETCH(QString, windows);
        QFETCH(QString, qt);
        QCOMPARE(vantelle::platform::qtFileFilter(windows), qt);
    }

    void fontDialogCarriesColour_data()
    {
        QTest::addColumn<QColor>("initial");
        QTest::newRow("a listed colour") << QColor(0x80, 0x00, 0x00);
        QTest::newRow("a colour outside the list") << QColor(171, 84, 84);
    }
    void fontDialogCarriesColour()
    {
        QFETCH(QColor, initial);
        QFont font(u"DejaVu Sans"_s);
        font.setPixelSize(11);
        FontDialog dialog(FontChoice{font, initial});
        QCOMPARE(dialog.choice().color, initial);
        QCOMPARE(dialog.choice().font.family(), u"DejaVu Sans"_s);
        auto *colors = dialog.findChild<QComboBox *>(u"FontColor"_s);
        colors->setCurrentIndex(colors->findText(u"藍色"_s));
        QCOMPARE(dialog.choice().color, QColor(Qt::blue));
        QVERIFY(dialog.findChild<QFontDialog *>()->testOption(QFontDialog::NoButtons));
    }
};

QTEST_MAIN(TestQtSeam)
#include "tst_qtseam.moc"
