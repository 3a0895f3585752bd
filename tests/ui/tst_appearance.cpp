// Code box font and colour, help and web links, and the About window.
#include <QApplication>
#include <QDir>
#include <QtTest>

#include "ui/form_about.h"
#include "windowharness.h"

using namespace Qt::StringLiterals;
using vantelle::platform::FontChoice;
using vantelle::platform::ShowCommand;

// Drives the main window through WindowHarness and reads back from its seam which dialogs, help
// files and links were asked for. A test makes its own harness, calls open() before touching the
// window, and queues an answer before the action that asks for it; an action with no answer queued
// counts as cancelled. The About tests hand the window their own TForm_About where they need to
// know the instance, and whileAboutShown runs their checks inside the modal loop. Functions ending
// in _data supply the rows for the test of the same name.
class TestAppearance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fontChoices();
    void colorChoices();
    void cancelChangesNothing();
    void help_data();
    void help();
    void webLinks_data();
    void webLinks();
    void aboutIsModal();
    void aboutBuiltOnFirstUse();
    void designFaceLooksAsSubstituted();
    void aboutCloses_data();
    void aboutCloses();
    void aboutDrag();
    void aboutPicture();
    void aboutLayout_data();
    void aboutLayout();
};

namespace {

QColor textColor(const WindowHarness &h)
{
    // Only the palette entry, so this tells which colour was set; nothing is painted here, unlike
    // in background().
    return h.code()->palette().color(QPalette::Text);
}
// What the code box really shows in an empty corner, not just its palette.
QColor background(const WindowHarness &h)
{
    // A 400 by 300 viewport is sampled at (396, 296). This needs text short enough to leave that
    // corner empty, and one image pixel per logical pixel, as width() counts logical pixels and
    // pixelColor() image pixels.
    QWidget *viewport = h.code()->viewport();
    return viewport->grab().toImage().pixelColor(viewport->width() - 4, viewport->height() - 4);
}

// Runs `inside` while the About window is shown modally, then makes sure it is gone.
void whileAboutShown(
    WindowHarness &h, vantelle::ui::TForm_About &about, const std::function<void()> &inside)
{
    // Stays false if the timer callback never runs or finds another window in front, so checks
    // inside that were skipped can't pass unnoticed.
    bool ran = false;
    // Queued before the trigger, because the modal call runs its own event loop and returns only
    // when the window closes. The zero timer fires within that loop, while the locals captured by
    // reference still exist.
    QTimer::singleShot(0, [&] {
        ran = about.isVisible() && QApplication::activeModalWidget() == &about;
        inside();
        // If `inside` leaves the window open, the modal loop would never end and the test would
        // hang. Where `inside` has closed it already, as in aboutCloses, this is skipped.
        if (about.isVisible())
            about.reject();
    });
    h.trigger("About_Me");
    // A failure here returns from this helper only: it is recorded, but the calling test runs on.
    QVERIFY(ran);
    QVERIFY(!about.isVisible());
}

} // namespace

void TestAppearance::fontChoices()
{
    WindowHarness h;
    h.open();
    QCOMPARE(textColor(h), QColor(171, 84, 84));
    FontChoice chosen { QFont(u"DejaVu Serif"_s, 14), QColor(Qt::darkGreen) };
    // The answer must wait in the queue before Set_Font is triggered, since the dialog is answered
    // during the trigger.
    h.seam.fontAnswers.enqueue(chosen);
    h.trigger("Set_Font");
    // The first opening shows the dialog's own font, not the code box's.
    QCOMPARE(h.seam.fontInitials.size(), 1);
    QCOMPARE(h.seam.fontInitials[0].font.family(), u"MS Sans Serif"_s);
    QCOMPARE(h.seam.fontInitials[0].font.pixelSize(), 11);
    QCOMPARE(h.seam.fontInitials[0].color, h.window->palette().color(QPalette::WindowText));
    QCOMPARE(h.code()->font().family(), u"DejaVu Serif"_s);
    QCOMPARE(textColor(h), QColor(Qt::darkGreen));
    QCOMPARE(background(h), QColor(230, 230, 255)); // a font choice leaves the background
    // No answer is queued this time, so the box keeps its font and the seam just records what the
    // dialog started from: the choice accepted before.
    h.trigger("Set_Font");
    QCOMPARE(h.seam.fontInitials[1].font.family(), u"DejaVu Serif"_s);
    QCOMPARE(h.seam.fontInitials[1].color, QColor(Qt::darkGreen));
}

void TestAppearance::colorChoices()
{
    WindowHarness h;
    h.open();
    h.seam.colorAnswers.enqueue(QColor(Qt::black));
    h.trigger("Set_Color");
    // Black is the dialog's own starting colour and not an echo of the queued answer:
    // cancelChangesNothing sees it too, with the background still (230, 230, 255).
    QCOMPARE(h.seam.colorInitials, QList<QColor> { QColor(Qt::black) });
    QCOMPARE(background(h), QColor(Qt::black));
    QCOMPARE(textColor(h), QColor(171, 84, 84)); // a colour choice leaves the font
    h.seam.colorAnswers.enqueue(QColor(171, 84, 84)); // the same as the text: accepted
    h.trigger("Set_Color");
    // The seam holds the colour the dialog started with, so the last entry is black, the earlier
    // pick, and not the (171, 84, 84) just accepted.
    QCOMPARE(h.seam.colorInitials.last(), QColor(Qt::black));
    QCOMPARE(background(h), QColor(171, 84, 84));
}

void TestAppearance::cancelChangesNothing()
{
    // Nothing is queued, so the four openings below are all cancelled. Both dialogs open twice
    // because a cancelled choice that was wrongly kept would show up as the second opening's
    // starting value.
    WindowHarness h;
    h.open();
    const QFont font = h.code()->font();
    h.trigger("Set_Font");
    h.trigger("Set_Color");
    h.trigger("Set_Font");
    h.trigger("Set_Color");
    QCOMPARE(h.code()->font(), font);
    QCOMPARE(background(h), QColor(230, 230, 255));
    QCOMPARE(h.seam.fontInitials[1].font.family(), u"MS Sans Serif"_s);
    QCOMPARE(h.seam.colorInitials[1], QColor(Qt::black));
}

void TestAppearance::help_data()
{
    // Two ways in, crossed with the file being there or not. `via` is an object name, and its
    // prefix tells help() whether to click a button or trigger a menu action.
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("via");
    QTest::newRow("button, file present") << true << u"SpeedButton_Help"_s;
    QTest::newRow("menu item, file present") << true << u"Soft_Help"_s;
    QTest::newRow("button, file absent") << false << u"SpeedButton_Help"_s;
    QTest::newRow("menu item, file absent") << false << u"Soft_Help"_s;
}

void TestAppearance::help()
{
    QFETCH(bool, present);
    QFETCH(QString, via);
    WindowHarness h;
    if (present)
        h.fx.write(u"ghelp.chm"_s, "ITSF");
    h.open();
    // The file is found beside the executable, whatever the current folder.
    const QString cwd = QDir::currentPath();
    // The current folder belongs to the whole process. It is put back before the first comparison,
    // as a failing QCOMPARE returns at once and would leave later tests running in the root
    // folder.
    QDir::setCurrent(QDir::rootPath());
    if (via.startsWith(u"Speed"_s))
        h.click(via.toLatin1().constData());
    else
        h.trigger(via.toLatin1().constData());
    QDir::setCurrent(cwd);
    QCOMPARE(
        h.seam.helpShown, present ? QStringList { h.fx.path(u"ghelp.chm"_s) } : QStringList {});
    // A missing file is passed over in silence: neither help nor a message box appears.
    QVERIFY(h.seam.messages.isEmpty());
}

void TestAppearance::webLinks_data()
{
    // `show` is compared as the integer value of ShowCommand. The home page rows expect the main
    // window as owner and 3, the mail rows no owner and 1.
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("ownedByWindow");
    QTest::addColumn<int>("show");
    const QString home = u"https://vantelle.example.org/"_s;
    const QString mail = u"mailto:support@vantelle.example.org"_s;
    QTest::newRow("home page button") << u"SpeedButton_HomePage"_s << home << true << 3;
    QTest::newRow("home page menu item") << u"Orvex_Homepage"_s << home << true << 3;
    QTest::newRow("title hot spot") << u"Image_Orvex"_s << home << true << 3;
    QTest::newRow("mail button") << u"SpeedButton_Email"_s << mail << false << 1;
    QTest::newRow("mail menu item") << u"Write_Mail"_s << mail << false << 1;
}

void TestAppearance::webLinks()
{
    QFETCH(QString, via);
    QFETCH(QString, url);
    QFETCH(bool, ownedByWindow);
    QFETCH(int, show);
    WindowHarness h;
    h.open();
    // A name that belongs to a QAction is triggered, any other is clicked as a widget, so the rows
    // need no column to tell them apart.
    if (h.window->findChild<QAction *>(via))
        h.trigger(via.toLatin1().constData());
    else
        h.click(via.toLatin1().constData());
    // Checked first, so that the reads of element 0 below can't run on an empty list; it also
    // catches a link opened twice.
    QCOMPARE(h.seam.opened.size(), 1);
    QCOMPARE(h.seam.opened[0].url, QUrl(url));
    QCOMPARE(h.seam.opened[0].owner, ownedByWindow ? h.window.get() : nullptr);
    QCOMPARE(int(h.seam.opened[0].show), show);
}

void TestAppearance::aboutIsModal()
{
    WindowHarness h;
    h.open();
    // Declared after the harness and so destroyed before it, while the window and the seam it was
    // given still exist.
    vantelle::ui::TForm_About about(h.seam, h.window.get());
    // Makes About_Me show this instance. whileAboutShown relies on it, as it compares the active
    // modal widget with `about`.
    h.window->setAboutWindow(&about);
    QVERIFY(!about.isVisible());
    QPoint firstPlace;
    whileAboutShown(h, about, [&] {
        QVERIFY(about.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(about.size(), QSize(311, 156));
        QCOMPARE(about.geometry().center(), h.window->geometry().center());
        firstPlace = about.pos();
        // Sets up the second showing: a window centred afresh would be back at firstPlace, one
        // that keeps its place is 30 pixels further right and down.
        about.move(firstPlace + QPoint(30, 30));
    });
    // Shown again, it comes back where it was last.
    whileAboutShown(h, about, [&] { QCOMPARE(about.pos(), firstPlace + QPoint(30, 30)); });
    // Closed, it gives the keyboard back to the main window (no window manager does).
    QTRY_COMPARE(QApplication::activeWindow(), h.window.get());
}

void TestAppearance::aboutBuiltOnFirstUse()
{
    WindowHarness h;
    h.open();
    // Start-up does not build it; the first About_Me does, and later ones show the same.
    QVERIFY(!h.window->findChild<vantelle::ui::TForm_About *>());
    QList<QWidget *> shown;
    // whileAboutShown can't serve here, as it needs the instance beforehand. This takes whatever
    // modal widget appears and closes it to end the modal loop.
    const auto showAbout = [&] {
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            // A null is stored too, so an About window that never came makes the cast below yield
            // null and fails the test.
            shown.append(modal);
            if (modal)
                modal->close();
        });
        h.trigger("About_Me");
    };
    showAbout();
    showAbout();
    QCOMPARE(shown.size(), 2);
    auto *about = qobject_cast<vantelle::ui::TForm_About *>(shown[0]);
    QVERIFY(about);
    // The same pointer twice: the window is kept after closing and not built anew.
    QCOMPARE(shown[1], about);
    QCOMPARE(about->size(), QSize(311, 156));
    QCOMPARE(about->parentWidget(), h.window.get());
    QVERIFY(!about->isVisible());
}

// The design face is asked for by its installed family first; the window must look exactly
// as when it asked for 細明體 and start-up's substitution found the same face.
void TestAppearance::designFaceLooksAsSubstituted()
{
    // Substitutions hold for the whole process, so this one stays in force for the tests that run
    // later.
    QFont::insertSubstitution(u"細明體"_s, u"AR PL UMing TW"_s);
    WindowHarness h;
    h.open();
    // Taken before the fonts change, from the same window and size, so the two pictures can differ
    // only through the font.
    const QImage named = h.window->grab().toImage();
    QFont substituted(u"細明體"_s);
    substituted.setPixelSize(12);
    h.window->setFont(substituted);
    // A font set on a child widget wins over its parent's, so the code box gets this one directly.
    h.code()->setFont(substituted);
    // Lets layout and paint work caused by the font change finish before the second picture.
    QCoreApplication::processEvents();
    // QFontInfo names the face really used, where QFont would repeat the name asked for. Without
    // this, two equal fallback faces would pass as a match.
    QCOMPARE(QFontInfo(h.code()->font()).family(), u"AR PL UMing TW"_s);
    QCOMPARE(h.window->grab().toImage(), named);
}

void TestAppearance::aboutCloses_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK button") << u"ok"_s;
    QTest::newRow("close hot spot") << u"close"_s;
    QTest::newRow("Alt+O") << u"alt-o"_s;
}

void TestAppearance::aboutCloses()
{
    QFETCH(QString, how);
    WindowHarness h;
    h.open();
    vantelle::ui::TForm_About about(h.seam, h.window.get());
    h.window->setAboutWindow(&about);
    // whileAboutShown rejects a window left open, so its own last check can't tell who closed it.
    // This is read inside the loop, before that happens.
    bool closedByUs = false;
    whileAboutShown(h, about, [&] {
        if (how == u"ok")
            QTest::mouseClick(about.findChild<QWidget *>(u"SpeedButton_OK"_s), Qt::LeftButton);
        else if (how == u"close")
            QTest::mouseClick(about.findChild<QWidget *>(u"Image_Close"_s), Qt::LeftButton);
        else {
            // Offscreen keeps the main window active; a real desktop activates the dialog.
            QApplication::setActiveWindow(&about);
            QTest::keyClick(&about, Qt::Key_O, Qt::AltModifier);
            // Waits with the event loop running until the click has played out. If time runs out
            // it returns from the lambda, leaving closedByUs false.
            QTRY_VERIFY(!about.isVisible()); // the button's animated click
        }
        closedByUs = !about.isVisible();
    });
    QVERIFY(closedByUs);
}

void TestAppearance::aboutDrag()
{
    WindowHarness h;
    h.open();
    vantelle::ui::TForm_About about(h.seam, h.window.get());
    // Shown without a modal loop, so the mouse events can be sent straight from here.
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QWidget *title = about.findChild<QWidget *>(u"Image_Top"_s);
    const QPoint start = about.pos();
    QTest::mousePress(title, Qt::RightButton, {}, QPoint(50, 10));
    QTest::mouseMove(title, QPoint(90, 20));
    // A right press starts no drag, so the window has not moved.
    QCOMPARE(about.pos(), start);
    QTest::mouseRelease(title, Qt::RightButton, {}, QPoint(90, 20));
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(50, 10));
    QTest::mouseMove(title, QPoint(90, 20));
    // Pressed at (50, 10) and moved to (90, 20), the pointer went 40 right and 10 down, and the
    // window follows by just that.
    QCOMPARE(about.pos(), start + QPoint(40, 10));
    QTest::mousePress(title, Qt::RightButton, {}, QPoint(90, 20));
    QTest::mouseRelease(title, Qt::RightButton, {}, QPoint(90, 20)); // any release ends it
    // The left button was never released, yet the right one's release ended the drag; a drag still
    // running would carry the window further right.
    QTest::mouseMove(title, QPoint(150, 20));
    QCOMPARE(about.pos(), start + QPoint(40, 10));
    QVERIFY(!about.drag().Dragging);
}

void TestAppearance::aboutPicture()
{
    WindowHarness h;
    h.open();
    vantelle::ui::TForm_About about(h.seam, h.window.get());
    h.window->setAboutWindow(&about);
    bool stillOpen = false;
    whileAboutShown(h, about, [&] {
        QTest::mouseClick(about.findChild<QWidget *>(u"Image_Orvex"_s), Qt::LeftButton);
        // Read inside the modal loop, as the helper closes the window right after. The link must
        // open without ending the dialog.
        stillOpen = about.isVisible() && QApplication::activeModalWidget() == &about;
    });
    QVERIFY(stillOpen);
    QCOMPARE(h.seam.opened.size(), 1);
    QCOMPARE(h.seam.opened[0].url, QUrl(u"https://vantelle.example.org/"_s));
    // The owner is the About window here, where the same link opened from the main window has the
    // main window.
    QCOMPARE(h.seam.opened[0].owner, &about);
    QCOMPARE(h.seam.opened[0].show, ShowCommand::Maximized);
}

void TestAppearance::aboutLayout_data()
{
    // An empty hint means no tool tip. Label4 at (15, 127) and Label3 at (16, 128) share the size
    // 126 by 14, which gives the one-pixel shadow.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("hint");
    QTest::newRow("Shape1") << u"Shape1"_s << QRect(0, 0, 311, 156) << QString();
    QTest::newRow("Image_Top") << u"Image_Top"_s << QRect(0, 0, 311, 25) << QString();
    QTest::newRow("Image_Orvex") << u"Image_Orvex"_s << QRect(13, 35, 123, 65)
                                 << u"Orvex軟件讓你開心賺美圓"_s;
    QTest::newRow("Bevel1") << u"Bevel1"_s << QRect(4, 104, 305, 9) << QString();
    QTest::newRow("SpeedButton_OK") << u"SpeedButton_OK"_s << QRect(212, 116, 89, 33) << QString();
    QTest::newRow("Label3") << u"Label3"_s << QRect(16, 128, 126, 14) << QString();
    QTest::newRow("Label4") << u"Label4"_s << QRect(15, 127, 126, 14) << QString();
    QTest::newRow("Label1") << u"Label1"_s << QRect(160, 48, 119, 14) << QString();
    QTest::newRow("Label2") << u"Label2"_s << QRect(200, 79, 96, 12) << QString();
    QTest::newRow("Image_Close") << u"Image_Close"_s << QRect(287, 2, 20, 19) << u"關閉"_s;
}

void TestAppearance::aboutLayout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, hint);
    WindowHarness h;
    h.open();
    // Never shown: the positions must already be final once the constructor returns.
    vantelle::ui::TForm_About about(h.seam, h.window.get());
    auto *w = about.findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(w->toolTip(), hint);
    // The shadowed maker line: the dark text lies over the light one, one pixel up-left.
    auto *dark = about.findChild<QWidget *>(u"Label4"_s);
    auto *light = about.findChild<QWidget *>(u"Label3"_s);
    // Sibling widgets are painted in the order of this list, so the later one covers the earlier.
    const QObjectList &order = about.children();
    QVERIFY(order.indexOf(dark) > order.indexOf(light));
}

// Supplies main() with a QApplication. The moc output is included after it because the Q_OBJECT
// class is defined in this source and not in a header.
QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
