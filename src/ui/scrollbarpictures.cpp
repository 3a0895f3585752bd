#include "scrollbarpictures.h"

#include <QPainter>
#include <QStyleOptionSlider>

#include "picturecopy.h"

namespace vantelle::ui {

namespace {

// In bands of a few dozen lines: the raster engine hands a longer run of lines, clipped
// as a paint event's region is, to its thread pool as well.
void drawInBands(QPainter *painter, const QPoint &at, const QImage &picture, qreal scale)
{
    constexpr int Band = 24;
    const int height = int(picture.height() / scale);
    for (int y = 0; y < height; y += Band) {
        const int lines = qMin(Band, height - y);
        painter->drawImage(QPointF(at.x(), at.y() + y), picture,
            QRectF(0, y * scale, picture.width(), lines * scale));
    }
}

} // namespace

void ScrollBarPictures::drawComplexControl(ComplexControl control,
    const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    qreal scale = 0;
    // A bar that fades in and out is drawn as far as its animation has come.
    if (control != CC_ScrollBar || !bar || bar->rect.isEmpty()
        || styleHint(SH_ScrollBar_Transient, option, widget)
        || !copiesDrawTheSame(painter, &scale)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }

    const Key key { bar->rect.size(), int(bar->state), bar->direction, bar->palette.cacheKey(),
        widget, bar->orientation, bar->minimum, bar->maximum, bar->sliderPosition, bar->sliderValue,
        bar->singleStep, bar->pageStep, bar->upsideDown, int(bar->subControls),
        int(bar->activeSubControls), scale, int(painter->renderHints()) };
    for (const auto &[kept, picture] : std::as_const(m_pictures)) {
        if (kept == key) {
            drawInBands(painter, bar->rect.topLeft(), picture, scale);
            return;
        }
    }
    if (!m_seen.removeOne(key)) {
        if (m_seen.size() >= SeenBars)
            m_seen.clear();
        m_seen.append(key);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }

    // Drawn at its own place, so that the style's rectangles are the same; whole pixels
    // away, it draws the same pixels.
    QImage picture(bar->rect.size() * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    {
        QPainter own(&picture);
        own.setRenderHints(~painter->renderHints(), false);
        own.setRenderHints(painter->renderHints());
        own.setLayoutDirection(painter->layoutDirection());
        own.setFont(painter->font());
        own.translate(-bar->rect.topLeft());
        QProxyStyle::drawComplexControl(control, option, &own, widget);
    }
    if (!opaqueImage(picture)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    drawInBands(painter, bar->rect.topLeft(), picture, scale);
    if (m_pictures.size() >= KeptPictures)
        m_pictures.clear();
    m_pictures.append({ key, std::move(picture) });
}

} // namespace vantelle::ui
