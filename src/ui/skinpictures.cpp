/*
 * Turns the linked-in pixel tables into images, pixmaps and icons, and puts them on a window's
 * widgets. Everything starts from skinImage(), which wraps the plain or the sharp pixels;
 * skinPixmap() fits them to a ratio for labels, and skinIcon() leaves the scaling to QIcon.
 * showSkinPictures() walks a list of object names and picks the form that suits the kind of object
 * found.
 */
#include "skinpictures.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QWidget>

#include "skinpixels.h"

namespace vantelle::ui {

namespace {

// The enum value is the index, unchecked, so the table must keep the enum's order.
const SkinPictureData &data(SkinPicture picture)
{
    return SkinPictureTable[int(picture)];
}

// What the designs show where (resources/form_main.ui and form_about.ui name the places).
constexpr SkinPlace MainWindow[] = {
    { "Image_Top", SkinPicture::Title },
    { "Image_Bottom", SkinPicture::Bottom },
    { "Image_Left", SkinPicture::Left },
    { "Image_Right", SkinPicture::Right },
    { "SpeedButton_Down", SkinPicture::GlyphDown },
    { "SpeedButton_Up", SkinPicture::GlyphUp },
    { "SpeedButton_Email", SkinPicture::GlyphEmail },
    { "SpeedButton_HomePage", SkinPicture::GlyphHomepage },
    { "SpeedButton_Change", SkinPicture::GlyphChange },
    { "SpeedButton_Preview", SkinPicture::GlyphPreview },
    { "SpeedButton_Copy", SkinPicture::GlyphCopy },
    { "SpeedButton_Save", SkinPicture::GlyphSave },
    { "SpeedButton_Help", SkinPicture::GlyphHelp },
    { "Set_Font", SkinPicture::MenuFont },
    { "Set_Color", SkinPicture::MenuPalette },
    { "menu_Exit", SkinPicture::MenuPower },
    { "Code_Copy", SkinPicture::MenuCopy },
    { "Code_Paste", SkinPicture::MenuPaste },
    { "Code_Cut", SkinPicture::MenuCut },
    { "Code_Preview", SkinPicture::MenuPreview },
    { "Code_CopyAll", SkinPicture::MenuCopyEffect },
    { "Code_Save", SkinPicture::MenuSave },
    { "Personal_Jsp", SkinPicture::MenuPersonalBox },
    { "Soft_Help", SkinPicture::MenuHelp },
    { "Write_Mail", SkinPicture::MenuMail },
    { "Orvex_Homepage", SkinPicture::MenuHomepage },
    { "About_Me", SkinPicture::MenuInfo },
};

// Image_Top also names a place in the main window, with another picture, so each window needs its
// own list.
constexpr SkinPlace AboutWindow[] = {
    { "Image_Top", SkinPicture::AboutTitle },
    { "Image_Orvex", SkinPicture::AboutPicture },
    { "SpeedButton_OK", SkinPicture::GlyphOk },
};

} // namespace

QLatin1String skinPictureName(SkinPicture picture)
{
    return QLatin1String(data(picture).name);
}

// A scale other than 2 gives the plain picture. The image points into the static table, which
// lasts as long as the program.
QImage skinImage(SkinPicture picture, int scale)
{
    const SkinPictureData &d = data(picture);
    const SkinPixels &p = scale == 2 ? d.sharp : d.plain;
    // The read-only constructor: QImage copies only when something would paint on it.
    QImage image(reinterpret_cast<const uchar *>(p.pixels), p.width, p.height,
        qsizetype(p.width) * 4,
        d.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // With ratio 2, an image of 64x64 pixels lays out as 32x32, the same as its plain one.
    if (scale == 2)
        image.setDevicePixelRatio(2);
    return image;
}

QPixmap skinPixmap(SkinPicture picture, qreal ratio)
{
    if (ratio <= 1.0)
        return QPixmap::fromImage(skinImage(picture));
    QImage sharp = skinImage(picture, 2);
    const SkinPixels &plain = data(picture).plain;
    // Measured from the plain size: 100x40 at 1.25 gives 125x50, brought down from 200x80. At 2
    // the sharp picture already fits and is not scaled.
    const QSize pixels = (QSizeF(plain.width, plain.height) * ratio).toSize();
    if (sharp.size() != pixels)
        sharp = sharp.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Replaces the ratio of 2 from skinImage(); otherwise the label would lay the picture out at
    // the wrong size.
    sharp.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(sharp));
}

QIcon skinIcon(SkinPicture picture, qreal ratio)
{
    return QIcon(QPixmap::fromImage(skinImage(picture, ratio > 1.0 ? 2 : 1)));
}

QIcon skinIcon(SkinPicture picture)
{
    return skinIcon(picture, qGuiApp->devicePixelRatio());
}

QIcon applicationIcon()
{
    // Both sizes go in here, unlike in skinIcon(), so the icon can serve either.
    QIcon icon(QPixmap::fromImage(skinImage(SkinPicture::AppIcon)));
    if (qGuiApp->devicePixelRatio() > 1.0)
        icon.addPixmap(QPixmap::fromImage(skinImage(SkinPicture::AppIcon, 2)));
    return icon;
}

std::span<const SkinPlace> mainWindowPictures()
{
    return MainWindow;
}

std::span<const SkinPlace> aboutWindowPictures()
{
    return AboutWindow;
}

void showSkinPictures(QWidget *window, std::span<const SkinPlace> places)
{
    const qreal ratio = window->devicePixelRatioF();
    for (const SkinPlace &place : places) {
        // Looked up as QObject, because actions are not widgets. A name that is not found gives
        // null, fails the three casts and ends in the assertion, which does nothing in a release
        // build.
        QObject *object = window->findChild<QObject *>(QLatin1String(place.object));
        if (auto *label = qobject_cast<QLabel *>(object))
            label->setPixmap(skinPixmap(place.picture, ratio));
        else if (auto *button = qobject_cast<QAbstractButton *>(object))
            button->setIcon(skinIcon(place.picture, ratio));
        else if (auto *action = qobject_cast<QAction *>(object))
            action->setIcon(skinIcon(place.picture, ratio));
        else
            Q_ASSERT_X(false, "showSkinPictures", place.object);
    }
}

} // namespace vantelle::ui
