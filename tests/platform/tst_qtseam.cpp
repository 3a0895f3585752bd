// The Qt side of the seam: file filters and the font dialog's colour.
#include <QComboBox>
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
