/*
 * Builds closed outlines around a given centre, in the caller's coordinates with y pointing down;
 * filling or stroking them is left to the caller.
 */
#pragma once

#include <QPainterPath>

namespace vantelle::skingen {

// A four-pointed twinkle: concave sides pulled in to the centre.
inline QPainterPath sparklePath(QPointF centre, qreal radius)
{
    const qreal x = centre.x();
    const qreal y = centre.y();
    // Control points sit close to the centre, 1.8 away on each axis for radius 10; a larger factor
    // makes the arms fatter.
    const qreal pull = radius * 0.18;
    QPainterPath path;
    path.moveTo(x, y - radius);
    path.quadTo(x + pull, y - pull, x + radius, y);
    path.quadTo(x + pull, y + pull, x, y + radius);
    path.quadTo(x - pull, y + pull, x - radius, y);
    path.quadTo(x - pull, y - pull, x, y - radius);
    path.closeSubpath();
    return path;
}

inline QPainterPath heartPath(QPointF centre, qreal size)
{
    const qreal x = centre.x();
    const qreal y = centre.y();
    const qreal s = size;
    QPainterPath path;
    // Starts at the bottom tip; the two curves mirror each other and meet in the notch 0.22 of the
    // size above the centre.
    path.moveTo(x, y + 0.42 * s);
    path.cubicTo(x - 0.62 * s, y + 0.02 * s, x - 0.48 * s, y - 0.52 * s, x, y - 0.22 * s);
    path.cubicTo(x + 0.48 * s, y - 0.52 * s, x + 0.62 * s, y + 0.02 * s, x, y + 0.42 * s);
    path.closeSubpath();
    return path;
}

} // namespace vantelle::skingen
