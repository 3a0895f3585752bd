/*
 * Composes one check image by reading the skin's PNG files back from a folder, so it shows what
 * was saved rather than a fresh drawing. A single painter lays out the main window, then the About
 * window and the icon to its right, and last the glyphs in rows below. The glyph rows follow the
 * table from skinPictures(), while the window parts are loaded by fixed names. The layout uses
 * fixed offsets, so changed picture sizes or extra glyphs may need new numbers here.
 */
#include "preview.h"

#include <QPainter>

#include "frame.h"
#include "palette.h"
#include "sheet.h"
#include "text.h"

namespace vantelle::skingen {

namespace {

// Together with the 41-pixel title and the 15-pixel bottom edge this gives the 507-pixel window
// height that composePreview counts on.
constexpr int workHeight = 451;
constexpr int zoom = 4;

// A missing or unreadable file gives a null image, which QPainter skips, so a gap on the sheet
// marks it and no error is raised.
QImage load(const QDir &dir, const QString &name)
{
    return QImage(dir.filePath(name));
}

void drawMainWindow(QPainter &p, const QDir &dir, QPoint at)
{
    using namespace frame;
    const QImage side = load(dir, QStringLiteral("left.png"));
    // The grey ground goes down first because the frame pieces are painted over its edges.
    p.fillRect(
        QRect(at, QSize(windowWidth, titleHeight + workHeight + bottomHeight)), palette::workArea);
    p.drawImage(at, load(dir, QStringLiteral("title.png")));
    // The side strips are 600 pixels tall in the skin; the source rectangle takes the top 451
    // rows, so they are cropped rather than squeezed.
    p.drawImage(at + QPoint(0, titleHeight), side, QRect(0, 0, sideWidth, workHeight));
    p.drawImage(at + QPoint(windowWidth - sideWidth, titleHeight),
        load(dir, QStringLiteral("right.png")), QRect(0, 0, sideWidth, workHeight));
    p.drawImage(at + QPoint(0, titleHeight + workHeight), load(dir, QStringLiteral("bottom.png")));

    // A stand-in code box, to judge the frame against the colours it will surround.
    const QRect code(at + QPoint(sideWidth + 190, titleHeight + 52), QSize(486, 367));
    p.fillRect(code, palette::codeBox);
    p.setFont(uiFont(12));
    p.setPen(palette::codeText);
    p.drawText(code.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop,
        QStringLiteral("<script>\n  // 網頁特效\n</script>"));
    p.setPen(palette::labelText);
    p.drawText(at + QPoint(sideWidth + 6, titleHeight + 52 + 18), QStringLiteral("精靈特效：0個"));
}

void drawAboutWindow(QPainter &p, const QDir &dir, QPoint at)
{
    const QRect window(at, QSize(311, 156));
    p.fillRect(window, palette::workArea);
    p.setPen(Qt::black);
    // A 1-pixel pen draws the right and bottom edges one pixel beyond the rectangle, hence the -1.
    // The title picture drawn next covers the top of this border.
    p.drawRect(window.adjusted(0, 0, -1, -1));
    p.drawImage(at, load(dir, QStringLiteral("about_title.png")));
    p.drawImage(at + QPoint(13, 35), load(dir, QStringLiteral("about_picture.png")));
    p.drawImage(at + QPoint(212 + 8, 116 + 6), load(dir, QStringLiteral("glyph_ok.png")));
    p.setFont(uiFont(14));
    p.setPen(palette::labelText);
    p.drawText(at + QPoint(160, 60), QStringLiteral("Vantelle3.6版"));
}

} // namespace

QImage composePreview(const QDir &dir)
{
    // A 20-pixel glyph takes 80 pixels enlarged, a gap of 4 and a 24-pixel backing, 108 in all,
    // which leaves 12 before the next row.
    constexpr int rowHeight = 20 * zoom + 40;
    constexpr int top = 507 + 20;
    const int width = frame::windowWidth + 20 + 311 + 10;
    // Room for three rows, which the present 27 small glyphs need at a window width of 700; a
    // fourth row would fall outside the image.
    const int height = top + 3 * rowHeight + 10;
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(0x90, 0x98, 0xA8));
    QPainter p(&sheet);
    drawMainWindow(p, dir, QPoint(10, 10));
    drawAboutWindow(p, dir, QPoint(frame::windowWidth + 20, 10));

    // The application icon at 2x and 1x beside the About window.
    const QImage icon = load(dir, QStringLiteral("app_icon.png"));
    const QPoint iconAt(frame::windowWidth + 20, 180);
    p.drawImage(QRect(iconAt, icon.size() * 2), icon);
    // The 2x icon is 128 pixels wide, so 140 leaves a gap of 12, and 32 centres the 64-pixel icon
    // against its height.
    p.drawImage(iconAt + QPoint(140, 32), icon);
    p.fillRect(QRect(iconAt + QPoint(214, 32), icon.size()), Qt::white);
    p.drawImage(iconAt + QPoint(214, 32), icon);

    // Glyphs: enlarged on grey, then at 1x on grey and on white under each.
    int x = 10;
    int y = top;
    for (const auto &picture : skinPictures()) {
        // Leaves out the opaque frame bitmaps and the 64-pixel application icon, which are shown
        // above.
        if (picture.opaque || picture.size.width() > 20)
            continue;
        const QImage image = load(dir, picture.fileName);
        const QSize big = image.size() * zoom;
        if (x + big.width() + 10 > width) {
            x = 10;
            y += rowHeight;
        }
        p.fillRect(QRect(QPoint(x, y), big), palette::workArea);
        // Smooth scaling is not switched on, so each source pixel becomes a hard 4x4 block that
        // can be judged singly.
        p.drawImage(QRect(QPoint(x, y), big), image);
        const int small = y + big.height() + 4;
        p.fillRect(QRect(x, small, image.width() + 4, image.height() + 4), palette::workArea);
        p.drawImage(x + 2, small + 2, image);
        p.fillRect(
            QRect(x + image.width() + 6, small, image.width() + 4, image.height() + 4), Qt::white);
        p.drawImage(x + image.width() + 8, small + 2, image);
        x += big.width() + 8;
    }
    return sheet;
}

} // namespace vantelle::skingen
