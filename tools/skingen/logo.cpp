/*
 * Defines the mark as fractions of a box and paints it at whatever size is asked for. markShapes
 * holds the proportions and paintMark turns them into fills and a stroke; paintAppIcon puts shadow
 * layers beneath the mark, and paintAboutPicture sets it on a card with text. Changes to painter
 * state are kept between save and restore, so callers get their painter back as it was.
 */
#include "logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "palette.h"
#include "pixel.h"
#include "shapes.h"
#include "text.h"

namespace vantelle::skingen {

MarkShapes markShapes(const QRectF &box)
{
    const qreal s = box.width();
    // Both axes scale by the width, so the box must be square. For a 30 pixel box at (9, 17),
    // at(0.21, 0.29) gives (15.3, 25.7).
    const auto at = [&](qreal fx, qreal fy) { return QPointF(box.x() + fx * s, box.y() + fy * s); };
    MarkShapes shapes;
    shapes.warmFrom = box.topLeft();
    shapes.warmTo = box.bottomRight();
    shapes.warmStart = QColor(0xFF, 0xBE, 0x4D);
    shapes.warmEnd = QColor(0xE8, 0x55, 0x48);
    shapes.tile.addRoundedRect(box, s * 0.24, s * 0.24);
    shapes.v.moveTo(at(0.21, 0.29));
    shapes.v.lineTo(at(0.43, 0.76));
    shapes.v.lineTo(at(0.62, 0.39));
    shapes.vWidth = s * 0.135;
    shapes.sparkle = sparklePath(at(0.76, 0.24), s * 0.165);
    return shapes;
}

void paintMark(QPainter &p, const QRectF &box)
{
    const MarkShapes shapes = markShapes(box);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient warm(shapes.warmFrom, shapes.warmTo);
    warm.setColorAt(0.0, shapes.warmStart);
    warm.setColorAt(1.0, shapes.warmEnd);
    p.fillPath(shapes.tile, warm);

    p.setPen(roundPen(palette::paper, shapes.vWidth));
    // The V is an open path, and with a brush set drawPath would also fill the area between its
    // arms.
    p.setBrush(Qt::NoBrush);
    p.drawPath(shapes.v);

    p.fillPath(shapes.sparkle, palette::paper);
    p.restore();
}

// Leaves a margin of one sixteenth on each side: 16 of 256 pixels around a tile of 224, or 1 of 16
// around a tile of 14.
QRectF appIconBox(qreal s)
{
    return { s * 0.0625, s * 0.0625, s * 0.875, s * 0.875 };
}

// Each layer is the tile's box moved down by a further 1/64 of the side and grown by half a pixel.
// At 256 the layers sit 4, 8 and 12 pixels lower, and their overlap makes the shadow darkest close
// to the tile.
QPainterPath appIconShadow(qreal s, int layer)
{
    QPainterPath shade;
    shade.addRoundedRect(
        appIconBox(s).translated(0, layer * s / 64.0).adjusted(-0.5, -0.5, 0.5, 0.5), s * 0.22,
        s * 0.22);
    return shade;
}

void paintAppIcon(QPainter &p, QSize size)
{
    const qreal s = size.width();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Soft drop shadow so the tile reads on light and dark desktops alike.
    for (int i = 3; i >= 1; --i)
        p.fillPath(appIconShadow(s, i), QColor(0, 0, 0, 22));
    p.restore();
    paintMark(p, appIconBox(s));
}

void paintAboutPicture(QPainter &p, QSize size)
{
    // The card's rounded corners leave this colour showing.
    p.fillRect(QRect(QPoint(0, 0), size), palette::workArea);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF card = strokeBox(0, 0, size.width(), size.height());
    QPainterPath cardPath;
    cardPath.addRoundedRect(card, 6, 6);
    QLinearGradient slate(card.topLeft(), card.bottomLeft());
    slate.setColorAt(0.0, palette::captionTop);
    slate.setColorAt(1.0, palette::frameBody);
    p.setPen(hairline(palette::frameOutline));
    p.setBrush(slate);
    p.drawPath(cardPath);
    p.setPen(hairline(QColor(255, 255, 255, 60)));
    // Stops 6.5 pixels short of both ends to stay clear of the corners, whose radius is 6.
    p.drawLine(QPointF(6.5, 1.5), QPointF(size.width() - 6.5, 1.5));
    p.fillPath(sparklePath(QPointF(112, 10), 3.5), QColor(255, 255, 255, 110));
    p.fillPath(sparklePath(QPointF(104.5, 7.5), 2.0), QColor(255, 255, 255, 70));
    p.restore();

    // The mark and the text have fixed places and do not follow the size as the card does. The
    // mark ends at x = 39, 6 pixels before the name.
    paintMark(p, QRectF(9, 17, 30, 30));

    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(uiFont(15, true));
    p.setPen(palette::captionText);
    p.drawText(QPointF(45, 32), QStringLiteral("Vantelle"));
    p.setFont(uiFont(12));
    p.setPen(palette::captionSubText);
    p.drawText(QPointF(46, 49), QStringLiteral("網頁特效精選"));
    p.restore();
}

} // namespace vantelle::skingen
