/*
 * Draws each icon straight onto the given painter from a few shared parts: a folded sheet, text
 * lines, a disc, centred text and a twinkle. Every icon switches on antialiasing through begin,
 * either itself or through the icon it builds on, as copyEffect does with copy and arrowUp with
 * arrowDown. Some shapes follow the size passed in, while others have fixed coordinates and fit
 * only one grid. Nothing is saved or restored, so pen, brush, hints and arrowUp's transform stay
 * on the painter, and a caller that draws on must reset them.
 */
#include "glyphs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

#include "palette.h"
#include "pixel.h"
#include "shapes.h"
#include "text.h"

namespace vantelle::skingen::glyphs {

namespace {

// Sheet of paper over the pixel box (x, y, w, h), with a folded top right corner.
void sheet(QPainter &p, int x, int y, int w, int h, int fold)
{
    // The outline runs through pixel centres to stay sharp under antialiasing. With x = 1 and w =
    // 10 it goes from 1.5 to 10.5, touching columns 1 to 10.
    const qreal l = x + 0.5;
    const qreal t = y + 0.5;
    const qreal r = x + w - 0.5;
    const qreal b = y + h - 0.5;
    QPainterPath outline;
    outline.moveTo(l, t);
    outline.lineTo(r - fold, t);
    outline.lineTo(r, t + fold);
    outline.lineTo(r, b);
    outline.lineTo(l, b);
    outline.closeSubpath();
    p.setPen(hairline(palette::ink));
    p.setBrush(palette::paper);
    p.drawPath(outline);
    // With a fold of 0 the two corner points coincide and the sheet is a plain rectangle. The ear
    // is left open because the outline has already drawn its diagonal; filling closes it anyway.
    if (fold > 0) {
        QPainterPath ear;
        ear.moveTo(r - fold, t);
        ear.lineTo(r - fold, t + fold);
        ear.lineTo(r, t + fold);
        p.setBrush(palette::paperShade);
        p.drawPath(ear);
    }
}

// One-pixel lines on every second row. The last is cut to two thirds in whole numbers, 6 becoming
// 4 and 4 becoming 2, like the end of a paragraph; a single line is therefore short too.
void textLines(QPainter &p, int x, int firstRow, int width, int count)
{
    for (int i = 0; i < count; ++i) {
        const int w = (i == count - 1) ? width * 2 / 3 : width;
        p.fillRect(QRect(x, firstRow + 2 * i, w, 1), palette::slateLight);
    }
}

// Flat disc with a darker rim over the whole icon.
void disc(QPainter &p, QSize size, const QColor &fill, const QColor &rim)
{
    // Centre and radius both come from the width, so the icon must be square. At 16 pixels the
    // radius is 6.5, which keeps the circle 1.5 pixels from the edge.
    const qreal c = size.width() / 2.0;
    const qreal r = c - 1.5;
    p.setPen(hairline(rim));
    p.setBrush(fill);
    p.drawEllipse(QPointF(c, c), r, r);
}

// Centres the visible ink instead of the font's line box, whose blank space would push a single
// character off centre. The ink's left and top are offsets from the text origin and are subtracted
// to find where that origin goes. Rounding comes last, after dy, to keep the origin on whole
// pixels. The text takes the painter's current pen, so callers set it first.
void centredText(QPainter &p, QSize size, const QFont &font, const QString &text, qreal dy)
{
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.tightBoundingRect(text);
    const qreal x = std::round((size.width() - ink.width()) / 2.0 - ink.left());
    const qreal y = std::round((size.height() - ink.height()) / 2.0 - ink.top() + dy);
    p.setFont(font);
    p.drawText(QPointF(x, y), text);
}

void begin(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// Leaves its amber pen and brush set; code that draws afterwards has to choose its own.
void twinkle(QPainter &p, QPointF centre, qreal radius)
{
    p.setPen(QPen(palette::amberDark, 0.8));
    p.setBrush(palette::amber);
    p.drawPath(sparklePath(centre, radius));
}

} // namespace

// Only the horizontal position follows the size. At 16 pixels the shaft fills columns 6 to 9 and
// rows 1 to 5, and the head runs from 6 down to its tip at 12.
void arrowDown(QPainter &p, QSize size)
{
    begin(p);
    const qreal c = size.width() / 2.0;
    p.fillRect(QRect(int(c) - 2, 1, 4, 5), palette::slate);
    QPainterPath head;
    head.moveTo(c - 6, 6);
    head.lineTo(c + 6, 6);
    head.lineTo(c, 12);
    head.closeSubpath();
    p.fillPath(head, palette::slate);
}

void arrowUp(QPainter &p, QSize size)
{
    // The down arrow turned over, on the same grid.
    p.translate(0, size.height());
    // Together with the translation this maps y to height - y, so in a 16 pixel icon the tip moves
    // from 12 to 4. Swapping the two calls would push the arrow out of the picture.
    p.scale(1, -1);
    arrowDown(p, size);
}

void mail(QPainter &p, QSize size)
{
    begin(p);
    const int s = size.width();
    // Two hand-fitted layouts: 16 pixels, and one for larger icons. The first fills rows 3 to 12,
    // leaving 3 clear rows above and below.
    const int top = s == 16 ? 3 : 4;
    const int h = s == 16 ? 10 : 13;
    const QRectF box = strokeBox(1, top, s - 2, h);
    p.setPen(hairline(palette::ink));
    p.setBrush(palette::paper);
    p.drawRect(box);
    QPainterPath flap;
    flap.moveTo(box.topLeft());
    // The flap's tip lies 62 percent of the way down, at 3 + 6.2 = 9.2 in the small layout.
    flap.lineTo(s / 2.0, top + h * 0.62);
    flap.lineTo(box.topRight());
    flap.closeSubpath();
    p.setBrush(palette::paperShade);
    QPen pen = hairline(palette::ink);
    // A mitred join would send a spike out past the sharp corners of the flap.
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.drawPath(flap);
}

void home(QPainter &p, QSize size)
{
    begin(p);
    const int s = size.width();
    const qreal c = s / 2.0;
    // Anything other than 16 takes the larger layout, whose fixed offsets do not scale any
    // further.
    const bool small = s == 16;
    const int wallTop = small ? 8 : 10;
    const int wallInset = small ? 3 : 4;
    const int doorTop = small ? 10 : 13;

    // Painted before the roof, which then hides its lower end.
    p.fillRect(QRect(small ? 11 : 14, small ? 2 : 3, 2, small ? 4 : 5), palette::redDark);
    p.setPen(hairline(palette::ink));
    p.setBrush(palette::paper);
    p.drawRect(strokeBox(wallInset, wallTop, s - 2 * wallInset, s - 1 - wallTop));
    p.fillRect(QRect(int(c) - 1, doorTop, 2, s - 1 - doorTop), palette::slate);

    QPainterPath roof;
    const qreal eave = wallTop + 0.5;
    roof.moveTo(0.5, eave);
    // The rise equals half the width, giving 45 degree slopes. At 16 pixels the roof climbs from
    // 8.5 by 7.5 to a peak at 1, and at 20 pixels from 10.5 by 9.5, again to 1.
    roof.lineTo(c, eave - (c - 0.5));
    roof.lineTo(s - 0.5, eave);
    roof.closeSubpath();
    QPen pen = hairline(palette::redDark);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(palette::red);
    p.drawPath(roof);
}

void widthReset(QPainter &p, QSize size)
{
    begin(p);
    p.fillRect(QRect(7, 1, 2, 14), palette::slate);
    QPainterPath arrows;
    // Both triangles go into one path as separate subpaths, mirrored about x = 8 with their tips
    // pointing outwards. The coordinates are fixed for a 16 pixel icon.
    arrows.moveTo(1, 8);
    arrows.lineTo(5, 4);
    arrows.lineTo(5, 12);
    arrows.closeSubpath();
    arrows.moveTo(15, 8);
    arrows.lineTo(11, 4);
    arrows.lineTo(11, 12);
    arrows.closeSubpath();
    p.fillPath(arrows, palette::blue);
    Q_UNUSED(size);
}

void preview(QPainter &p, QSize size)
{
    begin(p);
    const qreal c = size.width() / 2.0;
    QPainterPath eye;
    eye.moveTo(1.2, c);
    // A cubic reaches only three quarters of the way to control points at equal height, so an
    // offset of 6 lifts the lid by 4.5. The x values are fixed and mirror about 8, so this fits
    // only a width of 16.
    eye.cubicTo(4, c - 6, 12, c - 6, 14.8, c);
    eye.cubicTo(12, c + 6, 4, c + 6, 1.2, c);
    eye.closeSubpath();
    p.setPen(QPen(palette::ink, 1.1));
    p.setBrush(palette::paper);
    p.drawPath(eye);
    // The discs are stacked from large to small without outlines; the last is a highlight set up
    // and to the left.
    p.setPen(Qt::NoPen);
    p.setBrush(palette::blue);
    p.drawEllipse(QPointF(c, c), 3.2, 3.2);
    p.setBrush(palette::ink);
    p.drawEllipse(QPointF(c, c), 1.5, 1.5);
    p.setBrush(palette::paper);
    p.drawEllipse(QPointF(c - 1.2, c - 1.2), 0.8, 0.8);
}

void copy(QPainter &p, QSize size)
{
    begin(p);
    // The back sheet and its lines come first, since the front sheet is opaque and covers them
    // from column 5 on. Only the first two columns of the back text stay visible.
    sheet(p, 1, 1, 10, 12, 0);
    textLines(p, 3, 4, 6, 2);
    sheet(p, 5, 4, 10, 12, 3);
    textLines(p, 7, 9, 6, 3);
    Q_UNUSED(size);
}

void copyEffect(QPainter &p, QSize size)
{
    copy(p, size);
    // Drawn last so that it lies over the upper right of the sheets.
    twinkle(p, QPointF(12.5, 3.5), 3.6);
}

void paste(QPainter &p, QSize size)
{
    begin(p);
    QPainterPath board;
    // Painted from back to front: the board, the clip across its top edge, then the sheet over the
    // lower right. The clip shares the board's centre line, 1 + 5.5 = 4 + 2.5 = 6.5.
    board.addRoundedRect(strokeBox(1, 2, 11, 13), 1.5, 1.5);
    p.setPen(hairline(palette::amberDark));
    p.setBrush(palette::amber);
    p.drawPath(board);
    p.setPen(hairline(palette::ink));
    p.setBrush(palette::slateLight);
    p.drawRect(strokeBox(4, 1, 5, 3));
    sheet(p, 7, 6, 8, 10, 2);
    textLines(p, 9, 10, 4, 2);
    Q_UNUSED(size);
}

void cut(QPainter &p, QSize size)
{
    begin(p);
    p.setPen(roundPen(palette::ink, 1.5));
    // The two blades mirror each other about x = 8 and cross near y = 6.3, where the small paper
    // dot is set afterwards.
    p.drawLine(QPointF(5.6, 10.2), QPointF(11.2, 1.2));
    p.drawLine(QPointF(10.4, 10.2), QPointF(4.8, 1.2));
    p.setPen(QPen(palette::red, 1.5));
    // Without a brush the handles stay open rings and the background shows through.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(4.5, 12.5), 2.3, 2.3);
    p.drawEllipse(QPointF(11.5, 12.5), 2.3, 2.3);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::paper);
    p.drawEllipse(QPointF(8, 6.6), 0.7, 0.7);
    Q_UNUSED(size);
}

void save(QPainter &p, QSize size)
{
    begin(p);
    QPainterPath body;
    body.addRoundedRect(strokeBox(1, 1, 14, 14), 1.2, 1.2);
    p.setPen(hairline(palette::ink));
    p.setBrush(palette::slate);
    p.drawPath(body);
    // The ink pen stays set for both inserts and only the brush changes. The upper one starts on
    // the body's top row, the lower one ends on its bottom row, 14.
    p.setBrush(palette::paperShade);
    p.drawRect(strokeBox(4, 1, 8, 5));
    p.fillRect(QRect(9, 2, 2, 3), palette::ink);
    p.setBrush(palette::paper);
    p.drawRect(strokeBox(3, 8, 10, 7));
    p.fillRect(QRect(5, 10, 6, 1), palette::slateLight);
    p.fillRect(QRect(5, 12, 6, 1), palette::slateLight);
    Q_UNUSED(size);
}

void help(QPainter &p, QSize size)
{
    begin(p);
    disc(p, size, palette::blue, palette::blueDark);
    // Has to follow disc, which leaves the rim colour in the pen. The font size follows the width,
    // 10 for a 16 pixel icon.
    p.setPen(palette::paper);
    centredText(p, size, uiFont(size.width() - 6, true), QStringLiteral("?"), 0);
}

void info(QPainter &p, QSize size)
{
    begin(p);
    disc(p, size, palette::blue, palette::blueDark);
    const qreal c = size.width() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(palette::paper);
    // Heights are fixed while the centre follows the width. The dot ends at 7.4, just above the
    // bar that starts at row 8.
    p.drawEllipse(QPointF(c, 6), 1.4, 1.4);
    p.fillRect(QRect(int(c) - 1, 8, 2, 7), palette::paper);
}

void star(QPainter &p, QSize size)
{
    begin(p);
    const qreal c = size.width() / 2.0;
    const qreal outer = c - 1.2;
    const qreal inner = outer * 0.42;
    QPainterPath path;
    // Ten points 36 degrees apart, alternating between the outer and inner radius. The start angle
    // of -90 degrees points up because y grows downwards.
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2 == 0) ? outer : inner;
        const qreal a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        // A five-pointed star reaches less far below its centre than above, so the centre is
        // lowered by 0.8. At 16 pixels the outer radius is 6.8, and the star spans about 2.0 to
        // 14.3.
        const QPointF point(c + r * std::cos(a), c + 0.8 + r * std::sin(a));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    QPen pen(palette::amberDark, 1.0);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(palette::amber);
    p.drawPath(path);
}

void power(QPainter &p, QSize size)
{
    begin(p);
    disc(p, size, palette::red, palette::redDark);
    const qreal c = size.width() / 2.0;
    p.setPen(roundPen(palette::paper, 1.8));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(c - 4.5, c - 4.0, 9.0, 9.0);
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. From 125 the arc
    // runs 290 degrees to 415, that is 55, leaving a 70 degree gap centred on the top for the
    // upright line.
    p.drawArc(ring, 125 * 16, 290 * 16);
    p.drawLine(QPointF(c, c - 5.5), QPointF(c, c - 0.5));
}

void colourPalette(QPainter &p, QSize size)
{
    begin(p);
    QPainterPath board;
    board.addEllipse(QRectF(1.5, 2.5, 17, 15));
    QPainterPath hole;
    hole.addEllipse(QPointF(13.2, 13.2), 1.9, 1.9);
    // Subtracting the hole keeps it transparent and gives it an outline; painting a disc there
    // would need a background colour.
    board = board.subtracted(hole);
    p.setPen(hairline(QColor(0xA8, 0x80, 0x4A)));
    p.setBrush(QColor(0xF6, 0xE6, 0xC6));
    p.drawPath(board);
    p.setPen(Qt::NoPen);
    const struct
    {
        QPointF at;
        QColor colour;
    } dabs[] = {
        { { 6.0, 7.5 }, palette::red },
        { { 10.2, 5.6 }, palette::amber },
        { { 14.3, 8.0 }, palette::green },
        { { 5.6, 12.0 }, palette::blue },
    };
    for (const auto &dab : dabs) {
        p.setBrush(dab.colour);
        p.drawEllipse(dab.at, 1.9, 1.9);
    }
    Q_UNUSED(size);
}

void fontLetter(QPainter &p, QSize size)
{
    begin(p);
    p.setPen(palette::ink);
    // The letter is raised by 1.5 to make room for the colour bar in rows 17 and 18.
    centredText(p, size, serifFont(17, true), QStringLiteral("A"), -1.5);
    p.fillRect(QRect(3, 17, size.width() - 6, 2), palette::codeText);
}

void personalBox(QPainter &p, QSize size)
{
    begin(p);
    QPainterPath folder;
    folder.moveTo(1.5, 17.5);
    folder.lineTo(1.5, 3.5);
    folder.lineTo(7.5, 3.5);
    folder.lineTo(9.5, 5.5);
    folder.lineTo(18.5, 5.5);
    folder.lineTo(18.5, 17.5);
    folder.closeSubpath();
    QPen pen = hairline(palette::amberDark);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(palette::amber);
    p.drawPath(folder);
    p.setBrush(QColor(0xFF, 0xC8, 0x62));
    // Covers the folder below 7.5 with a lighter front, leaving the tab and a strip of the back
    // visible. It still uses the folder's pen.
    p.drawRect(QRectF(1.5, 7.5, 17, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(palette::red);
    p.drawPath(heartPath(QPointF(10, 12.8), 8.5));
    Q_UNUSED(size);
}

void plainEffect(QPainter &p, QSize size)
{
    begin(p);
    sheet(p, 2, 1, 12, 14, 3);
    // "</>" set pixel by pixel: at this size antialiased strokes turn to mush.
    const QPoint marks[] = {
        { 6, 6 },
        { 5, 7 },
        { 4, 8 },
        { 5, 9 },
        { 6, 10 },
        { 9, 5 },
        { 9, 6 },
        { 8, 7 },
        { 8, 8 },
        { 8, 9 },
        { 7, 10 },
        { 7, 11 },
        { 10, 6 },
        { 11, 7 },
        { 12, 8 },
        { 11, 9 },
        { 10, 10 },
    };
    // Whole-pixel rectangles are not blurred by antialiasing. The marks start at row 5, below the
    // fold, and keep to columns 4 to 12, inside the sheet's outline.
    for (const QPoint &mark : marks)
        p.fillRect(QRect(mark, QSize(1, 1)), palette::codeText);
    Q_UNUSED(size);
}

void wizardEffect(QPainter &p, QSize size)
{
    begin(p);
    p.setPen(roundPen(palette::ink, 2.4));
    p.drawLine(QPointF(2.5, 13.5), QPointF(9.0, 7.0));
    // A thinner light stroke over the last part of the dark one leaves a dark edge around the tip.
    p.setPen(roundPen(palette::paper, 1.0));
    p.drawLine(QPointF(8.0, 8.0), QPointF(9.0, 7.0));
    twinkle(p, QPointF(11.5, 4.5), 4.2);
    // Clears the outline pen that twinkle left behind, which would otherwise ring the two small
    // dots.
    p.setPen(Qt::NoPen);
    p.setBrush(palette::amber);
    p.drawEllipse(QPointF(5.5, 3.5), 0.9, 0.9);
    p.drawEllipse(QPointF(14.0, 10.0), 0.9, 0.9);
    Q_UNUSED(size);
}

void check(QPainter &p, QSize size)
{
    begin(p);
    const qreal mid = size.height() / 2.0;
    p.setPen(roundPen(palette::green, 2.6));
    p.setBrush(Qt::NoBrush);
    // Only the heights follow the size. At 16 rows the points are (2.5, 8.5), (6, 12) and (13.5,
    // 3.5).
    p.drawPolyline(QList<QPointF> { { 2.5, mid + 0.5 }, { 6.0, mid + 4.0 }, { 13.5, mid - 4.5 } });
}

} // namespace vantelle::skingen::glyphs
