#pragma once

#include <QImage>
#include <QList>
#include <QProxyStyle>

namespace vantelle::ui {

// Draws a scroll bar as the style does, but one drawn a second time in the same state, as
// the effect list's when switching back and forth between categories, is kept as a
// picture and drawn again as a copy. The style fills the bar's groove in one pass of
// hundreds of lines, which the raster engine splits across Qt's thread pool and waits for;
// a copy is one blit. Only a bar whose every pixel the style paints opaque is kept, so the
// picture does not depend on what lies beneath it.
class ScrollBarPictures final : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
        QPainter *painter, const QWidget *widget = nullptr) const override;

    // At most this many pictures are kept, and this many bars remembered as drawn once.
    static constexpr qsizetype KeptPictures = 8;
    static constexpr qsizetype SeenBars = 32;

    // The pictures kept, for tests.
    int keptPictures() const { return int(m_pictures.size()); }

    struct Key
    {
        QSize size;
        int state;
        Qt::LayoutDirection direction;
        qint64 palette;
        const QWidget *widget;
        Qt::Orientation orientation;
        int minimum, maximum, position, value, singleStep, pageStep;
        bool upsideDown;
        int subControls, activeSubControls;
        qreal scale;
        int hints;
        friend bool operator==(const Key &, const Key &) = default;
    };

private:
    mutable QList<std::pair<Key, QImage>> m_pictures;
    mutable QList<Key> m_seen;
};

} // namespace vantelle::ui
