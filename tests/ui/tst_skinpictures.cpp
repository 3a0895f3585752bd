// The skin pictures the program links in, decoded at build time, against the committed
// PNG files (and the 2x paintings) decoded the ordinary way: every one, pixel for pixel.
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QSet>
#include <QtTest>

#include "ui/form_about.h"
#include "ui/skinpictures.h"
#include "windowharness.h"

using namespace Qt::StringLiterals;
using vantelle::ui::SkinPicture;

// Checks the pictures built into the program against the PNG files under :/skin and against the
// windows that show them. The macro registers the enum with Qt's type system, so that test rows
// can carry a picture as data. Rows come from counting up to SkinPictureCount and from the
// windows' own tables of places, so a new picture is tested without an edit here. Pixels are
// compared at both scales, names as sets, and the unscaled pixmap and icon by the address of their
// bytes.
Q_DECLARE_METATYPE(SkinPicture)

class TestSkinPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pixelsMatchPngFiles_data();
    void pixelsMatchPngFiles();
    void everyPngIsLinkedIn();
    void shownWithoutCopy_data();
    void shownWithoutCopy();
    void placesExist_data();
    void placesExist();
};

namespace {

void addPictures()
{
    QTest::addColumn<SkinPicture>("picture");
    for (int i = 0; i < vantelle::ui::SkinPictureCount; ++i) {
        // The cast is right only while the enum's values run from 0 without gaps.
        const auto picture = SkinPicture(i);
        QTest::newRow(vantelle::ui::skinPictureName(picture).data()) << picture;
    }
}

QString pngPath(SkinPicture picture, int scale)
{
    return u":/skin/"_s + vantelle::ui::skinPictureName(picture)
        + (scale == 2 ? u"@2x"_s : QString()) + u".png"_s;
}

} // namespace

void TestSkinPictures::pixelsMatchPngFiles_data()
{
    QTest::addColumn<SkinPicture>("picture");
    QTest::addColumn<int>("scale");
    for (int i = 0; i < vantelle::ui::SkinPictureCount; ++i) {
        const auto picture = SkinPicture(i);
        const char *name = vantelle::ui::skinPictureName(picture).data();
        QTest::addRow("%s 1x", name) << picture << 1;
        QTest::addRow("%s 2x", name) << picture << 2;
    }
}

void TestSkinPictures::pixelsMatchPngFiles()
{
    QFETCH(SkinPicture, picture);
    QFETCH(int, scale);
    const QImage png(pngPath(picture, scale));
    QVERIFY2(!png.isNull(), qPrintable(pngPath(picture, scale)));
    const QImage linked = vantelle::ui::skinImage(picture, scale);
    QCOMPARE(linked.size(), png.size());
    QCOMPARE(linked.devicePixelRatio(), png.devicePixelRatio());
    // The format QPixmap would keep the decoded file in.
    QCOMPARE(linked.format(),
        png.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // Images of different formats never compare equal, so the PNG is converted first.
    QCOMPARE(linked, png.convertToFormat(linked.format()));
}

void TestSkinPictures::everyPngIsLinkedIn()
{
    QSet<QString> files;
    for (const QString &name : QDir(u":/skin"_s).entryList({ u"*.png"_s }, QDir::Files)) {
        // The @2x files are passed over, since a picture has one name for both scales. chopped(4)
        // takes off ".png".
        if (!name.contains(u'@'))
            files << name.chopped(4);
    }
    QSet<QString> linked;
    for (int i = 0; i < vantelle::ui::SkinPictureCount; ++i)
        linked << vantelle::ui::skinPictureName(SkinPicture(i));
    // Comparing sets works both ways: a file that is not linked in fails, and so does a linked
    // picture without a file.
    QCOMPARE(linked, files);
}

void TestSkinPictures::shownWithoutCopy_data()
{
    addPictures();
}

// On an unscaled screen a picture is shown from the linked-in bytes themselves.
void TestSkinPictures::shownWithoutCopy()
{
    QFETCH(SkinPicture, picture);
    const QImage linked = vantelle::ui::skinImage(picture);
    // Equal addresses prove that no copy was made. constBits() is needed here, as bits() would
    // detach a shared image and return a new address.
    QCOMPARE(vantelle::ui::skinPixmap(picture, 1.0).toImage().constBits(), linked.constBits());
    QCOMPARE(vantelle::ui::skinIcon(picture, 1.0).pixmap(linked.size(), 1.0).toImage().constBits(),
        linked.constBits());
}

void TestSkinPictures::placesExist_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("object");
    QTest::addColumn<SkinPicture>("picture");
    for (const auto &place : vantelle::ui::mainWindowPictures())
        QTest::addRow("main %s", place.object)
            << u"main"_s << QString::fromLatin1(place.object) << place.picture;
    for (const auto &place : vantelle::ui::aboutWindowPictures())
        QTest::addRow("About %s", place.object)
            << u"about"_s << QString::fromLatin1(place.object) << place.picture;
}

// Each place names a label, button or action of its window; a button's picture has the
// button's icon size, and a label's covers the label.
void TestSkinPictures::placesExist()
{
    QFETCH(QString, window);
    QFETCH(QString, object);
    QFETCH(SkinPicture, picture);
    WindowHarness h;
    h.open();
    // Declared after the harness and so destroyed before it; otherwise the window would delete
    // this child, which lives on the stack.
    vantelle::ui::TForm_About about(h.seam, h.window.get());
    QWidget *owner = window == u"main" ? static_cast<QWidget *>(h.window.get()) : &about;
    const QSize size = vantelle::ui::skinImage(picture).size();
    if (auto *label = owner->findChild<QLabel *>(object)) {
        QVERIFY(!label->pixmap().isNull());
        QVERIFY2(
            label->width() <= size.width() && label->height() <= size.height(), qPrintable(object));
    } else if (auto *button = owner->findChild<QAbstractButton *>(object)) {
        QCOMPARE(button->iconSize(), size);
        QVERIFY(!button->icon().isNull());
    } else {
        // An action is not a widget, so it is looked up apart, and a name that fits none of the
        // three kinds fails here.
        auto *action = owner->findChild<QAction *>(object);
        QVERIFY2(action, qPrintable(object));
        QVERIFY(!action->icon().isNull());
    }
}

QTEST_MAIN(TestSkinPictures)
#include "tst_skinpictures.moc"
