// The Qt side of the seam: file filters and the font dialog's colour.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QtTest>

#include "platform/fontdialog.h"
#include "platform/qtseam.h"

using namespace Qt::StringLiterals;
using vantelle::platform::FontChoice;
using vantelle::platform::FontDialog;

// Drives the platform layer's dialogs as a user would, then reads back the active window, the
// dialog's result, and its font and colour. Qt Test runs a slot once per row of the slot of the
// same name plus _data, and QFETCH picks columns by name. The modal test goes through QtSeam and
// needs a timer to end the call. The FontDialog tests build the dialog directly and reach into it
// with findChild, so they depend on the object name FontColor and on the child order inside the
// embedded QFontDialog.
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
        // The seam call further down does not return until its dialog ends, so the dialog has to
        // be closed from a timer that fires while the call is still running.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                closed = true;
                // The cast is unchecked and relies on the modal widget being a QDialog, as Qt's
                // message, file, font and colour dialogs are.
                static_cast<QDialog *>(modal)->reject();
            }
        });
        // The timer repeats, so a tick that comes before the dialog is up finds no modal widget
        // and the next one tries again.
        closer.start(20);
        vantelle::platform::QtSeam seam;
        // The last branch takes whatever is left, so a new row needs its own branch or it will
        // open the colour dialog.
        if (dialog == u"message")
            seam.messageBox(&owner, u"text"_s, u"警告"_s, vantelle::platform::MbOk);
        else if (dialog == u"save")
            seam.saveFileName(&owner, u"網頁文件(*.htm)|*.htm"_s, QString());
        else if (dialog == u"font")
            seam.chooseFont(&owner, FontChoice { QFont(), Qt::black });
        else
            seam.chooseColor(&owner, Qt::black);
        // Without this check a call that opened nothing would pass, because the owner would never
        // have lost the focus.
        QVERIFY(closed);
        // The window system hands activation back asynchronously, hence the retrying comparison.
        QTRY_COMPARE(QApplication::activeWindow(), &owner);
    }

    void fileFilter_data()
    {
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QString>("qt");
        QTest::newRow("pattern in the label") << u"網頁文件(*.htm)|*.htm"_s << u"網頁文件(*.htm)"_s;
        QTest::newRow("pattern not in the label")
            << u"Pages|*.htm;*.html"_s << u"Pages (*.htm *.html)"_s;
        // Fields alternate between label and pattern: A lacks its pattern and gets " (*.a)" added,
        // B already shows it and stays as it is, and ";;" joins the two.
        QTest::newRow("two entries") << u"A|*.a|B (*.b)|*.b"_s << u"A (*.a);;B (*.b)"_s;
    }
    void fileFilter()
    {
        QFETCH(QString, windows);
        QFETCH(QString, qt);
        QCOMPARE(vantelle::platform::qtFileFilter(windows), qt);
    }

    void fontDialogKeys_data()
    {
        QTest::addColumn<QString>("part"); // where the focus is
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        // Three places times two keys gives six rows.
        for (const char *part : { "family list", "size field", "colour list" }) {
            QTest::addRow("Enter in the %s", part)
                << QString::fromLatin1(part) << int(Qt::Key_Return) << int(QDialog::Accepted);
            QTest::addRow("Escape in the %s", part)
                << QString::fromLatin1(part) << int(Qt::Key_Escape) << int(QDialog::Rejected);
        }
    }
    void fontDialogKeys()
    {
        QFETCH(QString, part);
        QFETCH(int, key);
        QFETCH(int, result);
        FontDialog dialog(FontChoice { QFont(u"DejaVu Sans"_s), Qt::black });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *fonts = dialog.findChild<QFontDialog *>();
        QWidget *target = nullptr;
        if (part == u"family list")
            target = fonts->findChildren<QListView *>().value(0);
        else if (part == u"size field")
            target = fonts->findChildren<QLineEdit *>().value(2);
        else
            target = dialog.findChild<QComboBox *>(u"FontColor"_s);
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        // The whole dialog ends, never the font part alone.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
        // isVisible() would be false here anyway, as the parent is closed; isHidden() is true only
        // if the font part was hidden itself.
        QVERIFY(!fonts->isHidden());
    }
    void fontDialogShowsTheFontItWasGiven()
    {
        // The substitution holds for the whole process, so it stays in force for the tests that
        // run after this one.
        QFont::insertSubstitution(u"MS Sans Serif"_s, u"DejaVu Sans"_s);
        QFont design(u"MS Sans Serif"_s);
        design.setPixelSize(11);
        FontDialog dialog(FontChoice { design, Qt::black });
        auto *fonts = dialog.findChild<QFontDialog *>();
        // The face the design's name stands for, at 11 px in points.
        QCOMPARE(fonts->currentFont().family(), u"DejaVu Sans"_s);
        // At 96 dpi this is 11 * 72 / 96 = 8.25, rounded to 8 points.
        QCOMPARE(fonts->currentFont().pointSize(), qRound(11 * 72.0 / dialog.logicalDpiY()));
        // Confirmed unchanged, the choice is the font it was given, still in pixels.
        QCOMPARE(dialog.choice().font.family(), u"DejaVu Sans"_s);
        // pixelSize() is -1 for a font sized in points, so this fails if the dialog hands back its
        // converted size.
        QCOMPARE(dialog.choice().font.pixelSize(), 11);
    }
    void fontDialogColourLabel()
    {
        FontDialog dialog(FontChoice { QFont(u"DejaVu Sans"_s), Qt::black });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *colors = dialog.findChild<QComboBox *>(u"FontColor"_s);
        QLabel *label = nullptr;
        for (QLabel *l : dialog.findChildren<QLabel *>()) {
            if (l->text() == u"色彩(&C)："_s)
                label = l;
        }
        QVERIFY(label);
        QCOMPARE(label->buddy(), colors); // shown as 色彩(C) with C underlined
        // The focus starts in another field, so that finding it on the colour list proves the
        // shortcut moved it.
        dialog.findChild<QFontDialog *>()->findChildren<QLineEdit *>().value(0)->setFocus();
        QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), colors);
    }

    void fontDialogCarriesColour_data()
    {
        QTest::addColumn<QColor>("initial");
        QTest::newRow("a listed colour") << QColor(0x80, 0x00, 0x00);
        // A colour with no entry of its own must still come back exactly, not as a near one from
        // the list.
        QTest::newRow("a colour outside the list") << QColor(171, 84, 84);
    }
    void fontDialogCarriesColour()
    {
        QFETCH(QColor, initial);
        QFont font(u"DejaVu Sans"_s);
        font.setPixelSize(11);
        FontDialog dialog(FontChoice { font, initial });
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
