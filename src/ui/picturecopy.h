#pragma once

#include <QtGlobal>

class QImage;
class QPainter;

namespace vantelle::ui {

// For drawings kept as pictures and copied later. A copy draws the same pixels only on the
// raster engine in whole device pixels, with nothing of the painter's state a picture would
// not reproduce; `scale` is then the device scale to draw the picture at.
bool copiesDrawTheSame(const QPainter *painter, qreal *scale);

// Every pixel fully opaque: such a picture does not depend on what lies beneath it.
bool opaqueImage(const QImage &image);

} // namespace vantelle::ui
