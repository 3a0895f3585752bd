/*
 * Keeps the table of skin pictures and turns an entry into an image. Each entry pairs a file name
 * and design size with a paint function, and skinPictures() hands out the table that the writer
 * and the check sheet both walk. renderPicture() prepares a canvas suited to the entry's opaque
 * flag, calls its paint function and returns the finished image without touching the disk. A new
 * picture therefore needs just one more entry, with a paint function that is not empty, since
 * calling an empty std::function throws.
 */
#include "sheet.h"

#include <QPainter>

#include "frame.h"
#include "glyphs.h"
#include "logo.h"

namespace vantelle::skingen {

namespace {

SkinPicture bitmap(const QString &name, QSize size, std::function<void(QPainter &, QSize)> paint)
{
    return { name, size, true, std::move(paint) };
}

SkinPicture glyph(const QString &name, QSize size, std::function<void(QPainter &, QSize)> paint)
{
    return { name, size, false, std::move(paint) };
}

std::vector<SkinPicture> buildPictures()
{
    using namespace glyphs;
    const QSize icon16(16, 16);
    const QSize icon20(20, 20);
    // File names must stay unique, or a later entry overwrites an earlier file. The order is also
    // the order of writing and of the glyphs on the check sheet. Some painters serve two sizes,
    // such as mail at 16 and 20 pixels, so they are handed the size they must fill.
    return {
        bitmap(QStringLiteral("title.png"), { 700, 41 }, frame::paintTitle),
        bitmap(QStringLiteral("bottom.png"), { 700, 15 }, frame::paintBottom),
        bitmap(QStringLiteral("left.png"), { 11, 600 }, frame::paintLeft),
        bitmap(QStringLiteral("right.png"), { 11, 600 }, frame::paintRight),
        bitmap(QStringLiteral("about_title.png"), { 311, 25 }, frame::paintAboutTitle),
        bitmap(QStringLiteral("about_picture.png"), { 123, 65 }, paintAboutPicture),
        glyph(QStringLiteral("app_icon.png"), { 64, 64 }, paintAppIcon),

        glyph(QStringLiteral("glyph_down.png"), { 16, 14 }, arrowDown),
        glyph(QStringLiteral("glyph_up.png"), { 16, 14 }, arrowUp),
        glyph(QStringLiteral("glyph_email.png"), icon16, mail),
        glyph(QStringLiteral("glyph_homepage.png"), icon16, home),
        glyph(QStringLiteral("glyph_change.png"), icon16, widthReset),
        glyph(QStringLiteral("glyph_preview.png"), icon16, preview),
        glyph(QStringLiteral("glyph_copy.png"), icon16, copyEffect),
        glyph(QStringLiteral("glyph_save.png"), icon16, save),
        glyph(QStringLiteral("glyph_help.png"), icon20, help),
        glyph(QStringLiteral("glyph_ok.png"), { 16, 20 }, check),

        glyph(QStringLiteral("menu_copy.png"), icon16, copy),
        glyph(QStringLiteral("menu_paste.png"), icon16, paste),
        glyph(QStringLiteral("menu_cut.png"), icon16, cut),
        glyph(QStringLiteral("menu_preview.png"), icon16, preview),
        glyph(QStringLiteral("menu_copy_effect.png"), icon16, copyEffect),
        glyph(QStringLiteral("menu_save.png"), icon16, save),

        glyph(QStringLiteral("menu_help.png"), icon20, help),
        glyph(QStringLiteral("menu_mail.png"), icon20, mail),
        glyph(QStringLiteral("menu_homepage.png"), icon20, home),
        glyph(QStringLiteral("menu_star.png"), icon20, star),
        glyph(QStringLiteral("menu_info.png"), icon20, info),
        glyph(QStringLiteral("menu_power.png"), icon20, power),
        glyph(QStringLiteral("menu_palette.png"), icon20, colourPalette),
        glyph(QStringLiteral("menu_font.png"), icon20, fontLetter),
        glyph(QStringLiteral("menu_personal_box.png"), icon20, personalBox),

        glyph(QStringLiteral("list_plain_effect.png"), icon16, plainEffect),
        glyph(QStringLiteral("list_wizard_effect.png"), icon16, wizardEffect),
    };
}

} // namespace

const std::vector<SkinPicture> &skinPictures()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<SkinPicture> pictures = buildPictures();
    return pictures;
}

QImage renderPicture(const SkinPicture &picture, int scale)
{
    // The canvas is counted in device pixels: title.png, 700x41 in the table, becomes 1400x82 at
    // scale 2.
    QImage image(picture.size * scale,
        picture.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale); // the painters draw in the design's pixels
    // A new QImage has undefined contents, so it is filled before painting; glyphs need a clear
    // ground for their transparent parts.
    image.fill(picture.opaque ? Qt::black : Qt::transparent);
    {
        // The inner scope ends the painter before the image is converted or returned.
        QPainter painter(&image);
        // The clip is in design pixels, like the drawing, so the unscaled size covers the whole
        // canvas at any scale.
        painter.setClipRect(QRect(QPoint(0, 0), picture.size));
        picture.paint(painter, picture.size);
    }
    // Premultiplied alpha suits the blending while painting; glyphs are then converted to the
    // straight alpha that PNG stores.
    return picture.opaque ? image : image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace vantelle::skingen
