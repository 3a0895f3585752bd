#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

class QPainter;

namespace vantelle::skingen {

// The product mark: a warm rounded square with a white "V" and a sparkle. Its shapes are
// shared by the painter and the scalable icon, so that both show the same mark.
struct MarkShapes
{
    QPainterPath tile;
    QPointF warmFrom, warmTo; // the tile's gradient runs from warmFrom to warmTo
    QColor warmStart, warmEnd;
    QPainterPath v; // stroked with a round pen of vWidth
    qreal vWidth = 0;
    QPainterPath sparkle; // filled
};
MarkShapes markShapes(const QRectF &box);
void paintMark(QPainter &painter, const QRectF &box);

// The application icon's tile inside a square of `side` pixels, and its soft shadow.
QRectF appIconBox(qreal side);
QPainterPath appIconShadow(qreal side, int layer); // layers 1 to 3, each QColor(0, 0, 0, 22)

void paintAppIcon(QPainter &painter, QSize size);

// The About window's picture: the mark, the name and a tagline on a slate card.
void paintAboutPicture(QPainter &painter, QSize size);

} // namespace vantelle::skingen
