#include "title_buttons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "palette.h"
#include "pixel.h"

namespace vantelle::skingen {

namespace {

void paintFace(QPainter &p, const QRect &face, TitleButton kind)
{
    const QRectF outline = strokeBox(face.x(), face.y(), face.width(), face.height());
    QPainterPath path;
    path.addRoundedRect(outline, 4.5, 4.5);

    QLinearGradient fill(outline.topLeft(), outline.bottomLeft());
    QColor border;
    if (kind == TitleButton::Close) {
        fill.setColorAt(0.0, QColor(0xE4, 0x67, 0x5E));
        fill.setColorAt(1.0, QColor(0xBC, 0x3E, 0x38));
        border = QColor(0x7A, 0x22, 0x1F);
    } else {
        fill.setColorAt(0.0, QColor(255, 255, 255, 52));
        fill.setColorAt(1.0, QColor(255, 255, 255, 22));
        border = QColor(0x1A, 0x24, 0x3A, 170);
    }
    p.setPen(hairline(border));
    p.setBrush(fill);
    p.drawPath(path);

    // A light inner top edge lifts the face off the caption.
    p.setPen(hairline(QColor(255, 255, 255, kind == TitleButton::Close ? 90 : 60)));
    p.drawLine(QPointF(face.x() + 4.5, face.y() + 1.5),
        QPointF(face.x() + face.width() - 4.5, face.y() + 1.5));
}

// A solid house with the door cut out reads better at this size than an outline.
void paintHouse(QPainter &p, qreal cx, qreal cy)
{
    QPainterPath house;
    house.moveTo(cx - 6.0, cy - 0.5);
    house.lineTo(cx, cy - 6.0);
    house.lineTo(cx + 6.0, cy - 0.5);
    house.lineTo(cx + 4.0, cy - 0.5);
    house.lineTo(cx + 4.0, cy + 5.0);
    house.lineTo(cx - 4.0, cy + 5.0);
    house.lineTo(cx - 4.0, cy - 0.5);
    house.closeSubpath();
    QPainterPath door;
    door.addRect(QRectF(cx - 1.0, cy + 1.0, 2.0, 4.0));
    p.fillPath(house.subtracted(door), palette::paper);
}

} // namespace

void paintTitleButton(QPainter &p, const QRect &face, TitleButton kind)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    paintFace(p, face, kind);

    // Centre of the face on the pixel grid: between the two middle columns, on the
    // boundary under the middle row.
    const qreal cx = face.x() + face.width() / 2.0;
    const qreal cy = face.y() + face.height() / 2.0 + 0.5;
    switch (kind) {
    case TitleButton::HomePage:
        paintHouse(p, cx, cy);
        break;
    case TitleButton::Minimise:
        p.fillRect(QRectF(cx - 4.0, cy - 1.0, 8.0, 2.0), palette::paper);
        break;
    case TitleButton::Close:
        p.setPen(roundPen(palette::paper, 1.8));
        p.drawLine(QPointF(cx - 3.5, cy - 3.5), QPointF(cx + 3.5, cy + 3.5));
        p.drawLine(QPointF(cx + 3.5, cy - 3.5), QPointF(cx - 3.5, cy + 3.5));
        break;
    }
    p.restore();
}

} // namespace vantelle::skingen
