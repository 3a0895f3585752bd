/*
 * Two tests decide whether a drawing can be reused: one checks that the painter would copy it
 * pixel for pixel, the other that the picture hides what lies beneath.
 */
#include "picturecopy.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace vantelle::ui {

bool copiesDrawTheSame(const QPainter *painter, qreal *scale)
{
    if (!painter->paintEngine() || painter->paintEngine()->type() != QPaintEngine::Raster
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver
        || painter->opacity() != 1.0 || painter->backgroundMode() != Qt::TransparentMode)
        return false;
    const QTransform transform = painter->deviceTransform();
    *scale = transform.m11();
    // Scale 2 at offset (10, 4) passes; scale 1.25 or offset 10.5 fails, as pixel edges would miss
    // the device grid.
    return transform.type() <= QTransform::TxScale && transform.m22() == *scale && *scale >= 1
        && *scale == std::floor(*scale) && transform.dx() == std::floor(transform.dx())
        && transform.dy() == std::floor(transform.dy());
}

bool opaqueImage(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        // Needs a 32-bit format with alpha in the top byte, such as ARGB32_Premultiplied.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

} // namespace vantelle::ui
