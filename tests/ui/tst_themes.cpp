// Dark and high-contrast system themes: the skinned windows keep their own light colours
// whole, and the dialogs the program opens follow the system.
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>
#include <QtTest>

#include "platform/fontdialog.h"
#include "ui/form_about.h"
#include "windowharness.h"

using namespace Qt::StringLiterals;

// Swaps the application's palette for a dark or a high-contrast one and checks which widgets take
// it over. The skinned windows, their parts and their menus must stay light, which is tested once
// by reading palette roles and once by counting the pixels of grabbed buttons. Dialogs with the
// main window as parent must show the system's colours instead. The palette belongs to the whole
// application, so init() saves it and cleanup() puts it back around each row, and each test sets
// its theme before it opens the window.
class TestThemes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void skinnedPartsStayLight_data();
    void skinnedPartsStayLight();
    void captionsReadable_data();
    void captionsReadable();
    void dialogsFollowTheSystem();

private:
    QPalette m_systemPalette;
};

namespace {

// "dark" selects the first palette and any other name the high-contrast one.
QPalette themePalette(const QString &theme)
{
    QPalette pal;
    if (theme == u"dark") {
        // This constructor derives the remaining roles from one button colour; the calls below
        // replace some of the derived values.
        pal = QPalette(QColor(53, 53, 53));
        pal.setColor(QPalette::WindowText, QColor(230, 230, 230));
        pal.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        pal.setColor(QPalette::Text, QColor(230, 230, 230));
        pal.setColor(QPalette::Base, QColor(35, 35, 35));
        pal.setColor(QPalette::Highlight, QColor(42, 130, 218));
    } else { // high contrast: white on black, yellow highlight
        pal = QPalette(Qt::black);
        pal.setColor(QPalette::WindowText, Qt::white);
        pal.setColor(QPalette::ButtonText, Qt::white);
        pal.setColor(QPalette::Text, Qt::white);
        pal.setColor(QPalette::Base, Qt::black);
        pal.setColor(QPalette::Highlight, Qt::yellow);
        pal.setColor(QPalette::HighlightedText, Qt::black);
    }
    return pal;
}

void addThemes()
{
    QTest::addColumn<QString>("theme");
}

} // namespace

void TestThemes::init()
{
    m_systemPalette = QApplication::palette();
}

// Qt Test runs this after a failed row too, so a theme cannot leak into the next one.
void TestThemes::cleanup()
{
    QApplication::setPalette(m_systemPalette);
}

void TestThemes::skinnedPartsStayLight_data()
{
    addThemes();
    QTest::newRow("dark") << u"dark"_s;
    QTest::newRow("high contrast") << u"contrast"_s;
}

void TestThemes::skinnedPartsStayLight()
{
    QFETCH(QString, theme);
    QApplication::setPalette(themePalette(theme));
    WindowHarness h;
    h.open();
    vantelle::ui::TForm_About about(h.seam, h.window.get());
    QList<QWidget *> parts { h.window.get(), &about };
    for (const char *name : { "ToolButton_Set", "ToolButton_Good", "SpeedButton_Preview",
             "SpeedButton_Email", "Label_JspNumber", "ListView_JspName" })
        parts << h.child(name);
    // A popup menu is a window of its own, and by default Qt hands no palette down from a parent
    // to a window, so the menus need checks of their own.
    for (const char *name :
        { "PopupMenu_Set", "PopupMenu_Code", "PopupMenu_Tools", "PopupMenu_Help" })
        parts << h.window->findChild<QMenu *>(QLatin1String(name));
    for (QWidget *w : parts) {
        const QPalette pal = w->palette();
        const QString what = w->objectName();
        // Lightness runs from 0 to 255. A leaked dark theme would fail on both sides: its face
        // (53, 53, 53) has lightness 53, not over 200, and its text (230, 230, 230) has 230, not
        // under 60.
        QVERIFY2(pal.color(QPalette::Button).lightness() > 200, qPrintable(what));
        QVERIFY2(pal.color(QPalette::ButtonText).lightness() < 60, qPrintable(what));
        QVERIFY2(pal.color(QPalette::Window).lightness() > 200, qPrintable(what));
        QVERIFY2(pal.color(QPalette::Base).lightness() > 200, qPrintable(what));
        // Yellow with black text on it is the contrast theme's highlight, so this check and the
        // next one catch that theme showing through.
        QVERIFY2(pal.color(QPalette::Highlight) != QColor(Qt::yellow), qPrintable(what));
        QVERIFY2(pal.color(QPalette::HighlightedText).lightness() > 200, qPrintable(what));
        if (what != u"Label_JspNumber") // dark red-brown by design
            QVERIFY2(pal.color(QPalette::WindowText).lightness() < 60, qPrintable(what));
    }
    // The code box keeps its design colours.
    QCOMPARE(h.code()->palette().color(QPalette::Base), QColor(230, 230, 255));
    QCOMPARE(h.code()->palette().color(QPalette::Text), QColor(171, 84, 84));
}

void TestThemes::captionsReadable_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("button");
    for (const char *theme : { "dark", "contrast" }) {
        for (const char *button : { "ToolButton_Set", "ToolButton_Good", "SpeedButton_Preview" })
            QTest::addRow("%s, %s", theme, button)
                << QString::fromLatin1(theme) << QString::fromLatin1(button);
    }
}

void TestThemes::captionsReadable()
{
    QFETCH(QString, theme);
    QFETCH(QString, button);
    QApplication::setPalette(themePalette(theme));
    WindowHarness h;
    h.open();
    // What is painted: a light face with dark caption pixels on it.
    const QImage image = h.child(button.toLatin1().constData())->grab().toImage();
    int dark = 0;
    int light = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int l = image.pixelColor(x, y).lightness();
            // Each comparison adds 0 or 1. Pixels from 80 to 200, such as softened letter edges,
            // count on neither side.
            dark += l < 80;
            light += l > 200;
        }
    }
    // More than half of the face must be light: a 40 by 20 button has 800 pixels and needs over
    // 400.
    QVERIFY2(light > image.width() * image.height() / 2, qPrintable(u"light %1"_s.arg(light)));
    // A fixed minimum instead of a share, because the strokes of a caption cover little of the
    // button.
    QVERIFY2(dark > 15, qPrintable(u"dark %1"_s.arg(dark)));
}

void TestThemes::dialogsFollowTheSystem()
{
    const QPalette dark = themePalette(u"dark"_s);
    QApplication::setPalette(dark);
    WindowHarness h;
    h.open();
    // The parent is a skinned window, so equal colours here show that its light palette is not
    // passed on. The dialogs are never shown; reading their palettes is enough.
    QMessageBox box(h.window.get());
    QCOMPARE(box.palette().color(QPalette::Window), dark.color(QPalette::Window));
    QCOMPARE(box.palette().color(QPalette::WindowText), dark.color(QPalette::WindowText));
    QFileDialog files(h.window.get());
    QCOMPARE(files.palette().color(QPalette::Base), dark.color(QPalette::Base));
    vantelle::platform::FontDialog font({ QFont(), Qt::black }, h.window.get());
    QCOMPARE(font.palette().color(QPalette::Window), dark.color(QPalette::Window));
}

QTEST_MAIN(TestThemes)
#include "tst_themes.moc"
