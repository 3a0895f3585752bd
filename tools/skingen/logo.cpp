#include "logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "palette.h"
#include "pixel.h"
#include "shapes.h"
#include "text.h"

namespace vantelle::skingen {

void paintMark(QPainter &p, const QRectF &box)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = box.width();
    const auto at = [&](qreal fx, qreal fy) { return QPointF(box.x() + fx * s, box.y() + fy * s); };

    QLinearGradient warm(box.topLeft(), box.bottomRight());
    warm.setColorAt(0.0, QColor(0xFF, 0xBE, 0x4D));
    warm.setColorAt(1.0, QColor(0xE8, 0x55, 0x48));
    QPainterPath tile;
    tile.addRoundedRect(box, s * 0.24, s * 0.24);
    p.fillPath(tile, warm);

    QPainterPath v;
    v.moveTo(at(0.21, 0.29));
    v.lineTo(at(0.43, 0.76));
    v.lineTo(at(0.62, 0.39));
    p.setPen(roundPen(palette::paper, s * 0.135));
    p.setBrush(Qt::NoBrush);
    p.drawPath(v);

    p.fillPath(sparklePath(at(0.76, 0.24), s * 0.165), palette::paper);
    p.restore();
}

void paintAppIcon(QPainter &p, QSize size)
{
    const qreal s = size.width();
    const QRectF box(s * 0.0625, s * 0.0625, s * 0.875, s * 0.875);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Soft drop shadow so the tile reads on light and dark desktops alike.
    for (int i = 3; i >= 1; --i) {
        QPainterPath shade;
        shade.addRoundedRect(
            box.translated(0, i * s / 64.0).adjusted(-0.5, -0.5, 0.5, 0.5), s * 0.22, s * 0.22);
        p.fillPath(shade, QColor(0, 0, 0, 22));
    }
    p.restore();
    paintMark(p, box);
}

void paintAboutPicture(QPainter &p, QSize size)
{
    p.fillRect(QRect(QPoint(0, 0), size), palette::workArea);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF card = strokeBox(0, 0, size.width(), size.height());
    QPainterPath cardPath;
    cardPath.addRoundedRect(card, 6, 6);
    QLinearGradient slate(card.topLeft(), card.bottomLeft());
    slate.setColorAt(0.0, palette::captionTop);
    slate.setColorAt(1.0, palette::frameBody);
    p.setPen(hairline(palette::frameOutline));
    p.setBrush(slate);
    p.drawPath(cardPath);
    p.setPen(hairline(QColor(255, 255, 255, 60)));
    p.drawLine(QPointF(6.5, 1.5), QPointF(size.width() - 6.5, 1.5));
    p.fillPath(sparklePath(QPointF(112, 10), 3.5), QColor(255, 255, 255, 110));
    p.fillPath(sparklePath(QPointF(104.5, 7.5), 2.0), QColor(255, 255, 255, 70));
    p.restore();

    paintMark(p, QRectF(9, 17, 30, 30));

    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(uiFont(15, true));
    p.setPen(palette::captionText);
    p.drawText(QPointF(45, 32), QStringLiteral("Vantelle"));
    p.setFont(uiFont(12));
    p.setPen(palette::captionSubText);
    p.drawText(QPointF(46, 49), QStringLiteral("網頁特效精選"));
    p.restore();
}

} // namespace vantelle::skingen
