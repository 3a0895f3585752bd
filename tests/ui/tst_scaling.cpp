// The main window on a scaled screen (the suite runs once per QT_SCALE_FACTOR): it keeps
// its design size in device-independent pixels, its skin pictures and glyphs come at the
// screen's pixels, and its pixel-sized fonts scale with it.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QtTest>

#include "ui/form_about.h"
#include "windowharness.h"

using namespace Qt::StringLiterals;

class TestScaling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void windowScalesWhole();
    void skinPicturesAreSharp_data();
    void skinPicturesAreSharp();
    void glyphsAreSharp();
    void pixelFontsScale();

private:
    qreal m_ratio = 1.0;
};

namespace {

// Rows of a painted widget that hold dark (text) pixels.
int inkRows(const QImage &image)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).lightness() < 140) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

} // namespace

void TestScaling::initTestCase()
{
    m_ratio = qEnvironmentVariable("QT_SCALE_FACTOR", u"1"_s).toDouble();
    QCOMPARE(qApp->devicePixelRatio(), m_ratio);
    QCOMPARE(QGuiApplication::highDpiScaleFactorRoundingPolicy(),
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

void TestScaling::windowScalesWhole()
{
    WindowHarness h;
    h.open();
    QCOMPARE(h.window->size(), QSize(700, 507));
    const QImage shot = h.window->grab().toImage();
    QCOMPARE(shot.size(), (QSizeF(700, 507) * m_ratio).toSize());
}

void TestScaling::skinPicturesAreSharp_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QSize>("size");
    QTest::newRow("title") << u"main"_s << u"Image_Top"_s << QSize(700, 41);
    QTest::newRow("bottom edge") << u"main"_s << u"Image_Bottom"_s << QSize(700, 15);
    QTest::newRow("left edge") << u"main"_s << u"Image_Left"_s << QSize(11, 600);
    QTest::newRow("About title") << u"about"_s << u"Image_Top"_s << QSize(311, 25);
    QTest::newRow("About picture") << u"about"_s << u"Image_Orvex"_s << QSize(123, 65);
}

void TestScaling::skinPicturesAreSharp()
{
    QFETCH(QString, window);
    QFETCH(QString, label);
    QFETCH(QSize, size);
    WindowHarness h;
    h.open();
    vantelle::ui::TForm_About about(h.seam, h.window.get());
    QWidget *owner = window == u"main" ? static_cast<QWidget *>(h.window.get()) : &about;
    const QPixmap pixmap = owner->findChild<QLabel *>(label)->pixmap();
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), size);
    QCOMPARE(pixmap.size(), (QSizeF(size) * m_ratio).toSize());
    QCOMPARE(pixmap.devicePixelRatio(), m_ratio);
}

void TestScaling::glyphsAreSharp()
{
    WindowHarness h;
    h.open();
    for (const char *name : { "SpeedButton_Down", "SpeedButton_Preview", "SpeedButton_Help" }) {
        auto *button = h.child<QAbstractButton>(name);
        const QPixmap glyph = button->icon().pixmap(button->iconSize(), m_ratio);
        QCOMPARE(glyph.size(), (QSizeF(button->iconSize()) * m_ratio).toSize());
        // Not a 1x picture blown up: a 2x one has edges that are not pairs of pixels.
        if (m_ratio == 2.0) {
            const QImage image = glyph.toImage();
            bool finer = false;
            for (int y = 0; y + 1 < image.height() && !finer; y += 2) {
                for (int x = 0; x + 1 < image.width() && !finer; x += 2)
                    finer = image.pixel(x, y) != image.pixel(x + 1, y)
                        || image.pixel(x, y) != image.pixel(x, y + 1);
            }
            QVERIFY2(finer, name);
        }
    }
}

void TestScaling::pixelFontsScale()
{
    WindowHarness h;
    h.open();
    auto *label = h.child<QLabel>("Label_JspNumber");
    QCOMPARE(label->font().pixelSize(), 12);
    // The 12-px text covers about 12 rows of screen pixels per unit of scale.
    const int rows = inkRows(label->grab().toImage());
    QVERIFY2(rows >= qFloor(9 * m_ratio) && rows <= qCeil(14 * m_ratio),
        qPrintable(QString::number(rows)));
}

QTEST_MAIN(TestScaling)
#include "tst_scaling.moc"
