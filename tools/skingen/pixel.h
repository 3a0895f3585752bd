#pragma once

#include <QPen>
#include <QRectF>

namespace vantelle::skingen {

// The rectangle a 1-pixel pen has to follow so that its outline covers exactly the
// pixel box (x, y, w, h) instead of smearing over two half-covered rows.
inline QRectF strokeBox(qreal x, qreal y, qreal w, qreal h)
{
    return { x + 0.5, y + 0.5, w - 1.0, h - 1.0 };
}

// The centre of pixel (x, y), where a 1-pixel line has to run to stay crisp.
inline QPointF pixelCentre(qreal x, qreal y)
{
    return { x + 0.5, y + 0.5 };
}

inline QPen hairline(const QColor &colour)
{
    QPen pen(colour, 1.0);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

inline QPen roundPen(const QColor &colour, qreal width)
{
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

} // namespace vantelle::skingen
