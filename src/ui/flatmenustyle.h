#pragma once

#include <QProxyStyle>

namespace vantelle::ui {

// The flat menu look: a 24-pixel icon column with a gradient, a highlight box around the
// item under the pointer, flat one-pixel separators and a thin frame.
class FlatMenuStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    FlatMenuStyle();

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
        QPainter *painter, const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
        const QWidget *widget = nullptr) const override;

    static constexpr int IconWidth = 24;
};

} // namespace vantelle::ui
