/*
 * Paints the main window's frame as one picture and copies the edge bitmaps out of it. paintTitle,
 * paintBottom, paintLeft and paintRight choose a source rectangle and pass it to drawCut, which
 * reads the shared picture from cachedFrame; the first of these calls has paintWindowFrame build
 * it. The About window's strip does not use that picture and is painted directly. All of them draw
 * from the painter's origin.
 */
#include "frame.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

#include "logo.h"
#include "palette.h"
#include "pixel.h"
#include "text.h"
#include "title_buttons.h"

namespace vantelle::skingen::frame {

namespace {

// Hot spots of the main window's title bar and of the About window's.
const QRect homePageFace(625, 4, 20, 19);
// Faces start 24 pixels apart, 20 for the face and 4 for the gap. The last one ends at 693, 7
// pixels short of windowWidth.
const QRect minimiseFace(649, 4, 20, 19);
const QRect closeFace(673, 4, 20, 19);
const QRect aboutCloseFace(287, 2, 20, 19);

// Lays the pieces out from left to right on one baseline, each starting at the measured end of the
// previous one plus a gap, so a font change moves everything after it.
void paintCaptionText(QPainter &p, qreal left, qreal baseline)
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont name = uiFont(15, true);
    p.setFont(name);
    p.setPen(palette::captionText);
    const QString title = QStringLiteral("Vantelle");
    p.drawText(QPointF(left, baseline), title);
    qreal x = left + QFontMetricsF(name).horizontalAdvance(title) + 5;

    const QFont version = uiFont(11);
    p.setFont(version);
    p.setPen(palette::captionSubText);
    const QString number = QStringLiteral("3.6");
    p.drawText(QPointF(x, baseline), number);
    x += QFontMetricsF(version).horizontalAdvance(number) + 12;

    // Rounding down puts the divider on a whole pixel column, and the tagline is then placed 12
    // pixels from that same column.
    p.fillRect(QRectF(std::floor(x), baseline - 11, 1, 12), QColor(255, 255, 255, 60));
    x = std::floor(x) + 12;
    p.setFont(uiFont(12));
    p.drawText(QPointF(x, baseline), QStringLiteral("網頁特效精選"));
    p.restore();
}

// Painted on first use and kept until the program ends: 41 + 600 + 15 = 656 rows.
QImage &cachedFrame()
{
    static QImage image = paintWindowFrame(sideBitmapHeight);
    return image;
}

// Copies at 1:1 without scaling, so the requested size must match the part of the frame being cut.
void drawCut(QPainter &p, const QRect &source)
{
    p.drawImage(QPoint(0, 0), cachedFrame(), source);
}

} // namespace

QImage paintWindowFrame(int workHeight)
{
    const int height = titleHeight + workHeight + bottomHeight;
    QImage image(windowWidth, height, QImage::Format_RGB32);
    image.fill(palette::frameBody);
    QPainter p(&image);

    // The gradient spans 1 to 39, so captionBottom is reached near row 25. It has to end in
    // frameBody, the colour of the sides below, or a step would show under the title.
    QLinearGradient caption(0, 1, 0, titleHeight - 2);
    caption.setColorAt(0.0, palette::captionTop);
    caption.setColorAt(0.62, palette::captionBottom);
    caption.setColorAt(1.0, palette::frameBody);
    p.fillRect(QRect(0, 0, windowWidth, titleHeight), caption);
    p.fillRect(QRect(1, 1, windowWidth - 2, 1), palette::captionGloss);

    // Working area framed by a light rim and a dark inner line.
    const QRect work(sideWidth, titleHeight, windowWidth - 2 * sideWidth, workHeight);
    p.fillRect(work, palette::workArea);
    p.setPen(hairline(palette::frameInner));
    // No brush has been set on this painter, so both rectangles only stroke their edge; a brush
    // would paint over the working area. They are grown by 1 and 2 pixels and so lie outside it.
    p.drawRect(strokeBox(work.x() - 1, work.y() - 1, work.width() + 2, work.height() + 2));
    p.setPen(hairline(palette::frameRim));
    p.drawRect(strokeBox(work.x() - 2, work.y() - 2, work.width() + 4, work.height() + 4));

    p.setPen(hairline(palette::frameOutline));
    p.drawRect(strokeBox(0, 0, windowWidth, height));

    paintMark(p, QRectF(12, 4, 19, 19));
    paintCaptionText(p, 39, 19);
    paintTitleButton(p, homePageFace, TitleButton::HomePage);
    paintTitleButton(p, minimiseFace, TitleButton::Minimise);
    paintTitleButton(p, closeFace, TitleButton::Close);
    return image;
}

void paintTitle(QPainter &p, QSize size)
{
    drawCut(p, QRect(QPoint(0, 0), size));
}

void paintBottom(QPainter &p, QSize size)
{
    // Starts at row 656 - 15 = 641, directly after the last row of the side bitmaps, 41 + 600 - 1
    // = 640.
    drawCut(p, QRect(QPoint(0, cachedFrame().height() - bottomHeight), size));
}

void paintLeft(QPainter &p, QSize size)
{
    drawCut(p, QRect(QPoint(0, titleHeight), size));
}

void paintRight(QPainter &p, QSize size)
{
    drawCut(p, QRect(QPoint(windowWidth - sideWidth, titleHeight), size));
}

// Follows the given size except for the mark, text and close face, which have fixed places; the
// face ends at column 306, so the strip has to be wider than that.
void paintAboutTitle(QPainter &p, QSize size)
{
    const int w = size.width();
    const int h = size.height();
    QLinearGradient caption(0, 1, 0, h - 2);
    caption.setColorAt(0.0, palette::captionTop);
    caption.setColorAt(1.0, palette::captionBottom);
    p.fillRect(QRect(0, 0, w, h), caption);
    p.fillRect(QRect(1, 1, w - 2, 1), palette::captionGloss);
    p.fillRect(QRect(0, h - 1, w, 1), palette::frameInner);
    // The window's own outline below is black; the strip's sides continue it.
    p.setPen(hairline(Qt::black));
    // Half coordinates are pixel centres, so each line covers one row or column. The top line
    // replaces row 0 and leaves the gloss in row 1 visible.
    p.drawLine(QPointF(0.5, 0.5), QPointF(w - 0.5, 0.5));
    p.drawLine(QPointF(0.5, 0.5), QPointF(0.5, h - 0.5));
    p.drawLine(QPointF(w - 0.5, 0.5), QPointF(w - 0.5, h - 0.5));

    paintMark(p, QRectF(6, 4, 16, 16));
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(palette::captionText);
    p.setFont(uiFont(12));
    const QString about = QStringLiteral("關於 ");
    p.drawText(QPointF(28, 17), about);
    // The name is bold and needs its own call, so its start is measured from the regular text,
    // trailing space included.
    const qreal x = 28 + QFontMetricsF(uiFont(12)).horizontalAdvance(about);
    p.setFont(uiFont(12, true));
    p.drawText(QPointF(x, 17), QStringLiteral("Vantelle"));
    p.restore();

    paintTitleButton(p, aboutCloseFace, TitleButton::Close);
}

} // namespace vantelle::skingen::frame
