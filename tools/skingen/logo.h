#pragma once

#include <QRectF>
#include <QSize>

class QPainter;

namespace vantelle::skingen {

// The product mark: a warm rounded square with a white "V" and a sparkle.
void paintMark(QPainter &painter, const QRectF &box);

void paintAppIcon(QPainter &painter, QSize size);

// The About window's picture: the mark, the name and a tagline on a slate card.
void paintAboutPicture(QPainter &painter, QSize size);

} // namespace vantelle::skingen
