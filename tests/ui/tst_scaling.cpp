// The main window on a scaled screen (the suite runs once per QT_SCALE_FACTOR): it keeps
// its design size in device-independent pixels, its skin pictures and glyphs come at the
// screen's pixels, and its pixel-sized fonts scale with it. The pictures, linked in
// decoded, look as the PNG files decoded the ordinary way would.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QtTest>

#include "ui/form_about.h"
#include "ui/skinpictures.h"
#include "windowharness.h"

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(vantelle::ui::SkinPicture)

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
    void windowsLookAsFromPngFiles_data();
    void windowsLookAsFromPngFiles();
    void iconsLookAsFromPngFiles_data();
    void iconsLookAsFromPngFiles();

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

QString pngPath(vantelle::ui::SkinPicture picture, bool sharp)
{
    return u":/skin/"_s + vantelle::ui::skinPictureName(picture) + (sharp ? u"@2x"_s : QString())
        + u".png"_s;
}

// The pictures as the design files and the 2x image lookup gave them, from the PNG files:
// on a scaled screen a label's 2x picture brought to the screen's pixels, an icon's 2x
// picture alone.
QPixmap pngPixmap(vantelle::ui::SkinPicture picture, qreal ratio)
{
    if (ratio <= 1.0)
        return QPixmap(pngPath(picture, false));
    const QSize plain = QImage(pngPath(picture, false)).size();
    QImage sharp(pngPath(picture, true));
    const QSize pixels = (QSizeF(plain) * ratio).toSize();
    if (sharp.size() != pixels)
        sharp = sharp.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    sharp.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(sharp);
}

QIcon pngIcon(vantelle::ui::SkinPicture picture, qreal ratio)
{
    return QIcon(pngPath(picture, ratio > 1.0));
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

void TestScaling::windowsLookAsFromPngFiles_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main") << u"main"_s;
    QTest::newRow("About") << u"about"_s;
}

void TestScaling::windowsLookAsFromPngFiles()
{
    QFETCH(QString, window);
    WindowHarness h;
    h.open();
    vantelle::ui::TForm_About about(h.seam, h.window.get());
    const bool main = window == u"main";
    QWidget *owner = main ? static_cast<QWidget *>(h.window.get()) : &about;
    const auto places
        = main ? vantelle::ui::mainWindowPictures() : vantelle::ui::aboutWindowPictures();
    const QImage linked = owner->grab().toImage();
    const qreal ratio = owner->devicePixelRatioF();
    for (const auto &place : places) {
        QObject *object = owner->findChild<QObject *>(QLatin1String(place.object));
        if (auto *label = qobject_cast<QLabel *>(object))
            label->setPixmap(pngPixmap(place.picture, ratio));
        else if (auto *button = qobject_cast<QAbstractButton *>(object))
            button->setIcon(pngIcon(place.picture, ratio));
        else if (auto *action = qobject_cast<QAction *>(object))
            action->setIcon(pngIcon(place.picture, ratio));
        else
            QFAIL(place.object);
    }
    QCOMPARE(owner->grab().toImage(), linked);
}

void TestScaling::iconsLookAsFromPngFiles_data()
{
    QTest::addColumn<vantelle::ui::SkinPicture>("picture");
    for (int i = 0; i < vantelle::ui::SkinPictureCount; ++i) {
        const auto picture = vantelle::ui::SkinPicture(i);
        QTest::newRow(vantelle::ui::skinPictureName(picture).data()) << picture;
    }
}

// The list's and menus' icons, enabled and disabled, and the program's icon.
void TestScaling::iconsLookAsFromPngFiles()
{
    QFETCH(vantelle::ui::SkinPicture, picture);
    const QSize size = vantelle::ui::skinImage(picture).size();
    const QIcon linked = vantelle::ui::skinIcon(picture);
    const QIcon png = pngIcon(picture, m_ratio);
    for (const QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled }) {
        QCOMPARE(linked.pixmap(size, m_ratio, mode).toImage(),
            png.pixmap(size, m_ratio, mode).toImage());
    }
    if (picture == vantelle::ui::SkinPicture::AppIcon) {
        const QIcon app = vantelle::ui::applicationIcon();
        const QIcon file(pngPath(picture, false)); // with its 2x file on scaled screens
        QCOMPARE(app.availableSizes(), file.availableSizes());
        for (const int extent : { 16, 32, 48, 64, 128 })
            QCOMPARE(app.pixmap(QSize(extent, extent)).toImage(),
                file.pixmap(QSize(extent, extent)).toImage());
    }
}

QTEST_MAIN(TestScaling)
#include "tst_scaling.moc"
