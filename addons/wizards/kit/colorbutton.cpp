/*
 * Keeps a colour and its swatch in step: the dialog's result goes through setColor(), which
 * redraws the button and then signals the change.
 */
#include "colorbutton.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace vantelle::wizards {

ColorButton::ColorButton(const QColor &color, QWidget *parent)
    : QPushButton(parent)
    , m_color(color)
{
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, &ColorButton::choose);
    refresh();
}

void ColorButton::setColor(const QColor &color)
{
    // An unchanged colour emits nothing, which stops two-way connections from looping.
    if (!color.isValid() || color == m_color)
        return;
    m_color = color;
    refresh();
    Q_EMIT colorChanged(m_color);
}

void ColorButton::choose()
{
    const QColor picked = QColorDialog::getColor(m_color, this, QStringLiteral("選擇顏色"));
    // A cancelled dialog returns an invalid colour, so the old one stays.
    if (picked.isValid())
        setColor(picked);
}

void ColorButton::refresh()
{
    QPixmap swatch(28, 14);
    swatch.fill(m_color);
    QPainter painter(&swatch);
    painter.setPen(QColor(0, 0, 0, 110));
    // drawRect() outlines one pixel beyond the given width and height, hence the adjustment.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    // Painting must be finished before the pixmap is copied into the icon.
    painter.end();
    setIcon(QIcon(swatch));
    setIconSize(swatch.size());
    setText(m_color.name(QColor::HexRgb).toUpper());
}

} // namespace vantelle::wizards
