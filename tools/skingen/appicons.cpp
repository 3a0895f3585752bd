/*
 * Writes the program's mark out in two forms: one PNG for each entry of Sizes, rasterised by
 * paintAppIcon, and one SVG put together as text from the shape functions of logo.h. For the SVG,
 * painter paths are turned into path data, with coordinates and colours formatted by small
 * helpers. writeAppIcons does the PNGs first, then the SVG, and returns at the first failure,
 * leaving the files already written in place.
 */
#include "appicons.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "logo.h"
#include "palette.h"

namespace vantelle::skingen {

namespace {

constexpr int Sizes[] = { 16, 24, 32, 48, 64, 128, 256 };
constexpr qreal SvgSide = 256;

// Always a dot as decimal separator and no exponent, whatever the locale; a decimal comma would
// read as a separator in SVG path data.
QString number(qreal value)
{
    return QString::number(value, 'f', 2);
}

// HexRgb drops the alpha channel, so any opacity needs its own attribute, as the shadow paths
// have.
QString colour(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

// QPainterPath keeps quadratic and arc segments as cubic ones: M, L and C cover it.
QString pathData(const QPainterPath &path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += QStringLiteral("M%1 %2 ").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::LineToElement:
            d += QStringLiteral("L%1 %2 ").arg(number(e.x), number(e.y));
            break;
        // A cubic is stored as three elements: this one holds the first control point, and two
        // data elements follow with the second control point and the end point. One C and three
        // pairs therefore form a complete command.
        case QPainterPath::CurveToElement:
            d += QStringLiteral("C%1 %2 ").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::CurveToDataElement:
            d += QStringLiteral("%1 %2 ").arg(number(e.x), number(e.y));
            break;
        }
    }
    return d.trimmed();
}

QByteArray svgIcon()
{
    // SvgSide must stay equal to the 256 written in the width, height and viewBox below.
    const MarkShapes mark = markShapes(appIconBox(SvgSide));
    QString svg
        = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
            "viewBox=\"0 0 256 256\">\n"
            "  <defs>\n"
            "    <linearGradient id=\"warm\" gradientUnits=\"userSpaceOnUse\" x1=\"%1\" y1=\"%2\" "
            "x2=\"%3\" y2=\"%4\">\n"
            "      <stop offset=\"0\" stop-color=\"%5\"/>\n"
            "      <stop offset=\"1\" stop-color=\"%6\"/>\n"
            "    </linearGradient>\n"
            "  </defs>\n")
              .arg(number(mark.warmFrom.x()), number(mark.warmFrom.y()), number(mark.warmTo.x()),
                  number(mark.warmTo.y()), colour(mark.warmStart), colour(mark.warmEnd));
    // SVG paints in document order, so the shadows come before the tile. The opacity 0.086 is the
    // raster icon's alpha, 22 / 255.
    for (int layer = 3; layer >= 1; --layer)
        svg += QStringLiteral("  <path d=\"%1\" fill=\"#000000\" fill-opacity=\"0.086\"/>\n")
                   .arg(pathData(appIconShadow(SvgSide, layer)));
    svg += QStringLiteral("  <path d=\"%1\" fill=\"url(#warm)\"/>\n").arg(pathData(mark.tile));
    svg += QStringLiteral("  <path d=\"%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"%3\" "
                          "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n")
               .arg(pathData(mark.v), colour(palette::paper), number(mark.vWidth));
    svg += QStringLiteral("  <path d=\"%1\" fill=\"%2\"/>\n")
               .arg(pathData(mark.sparkle), colour(palette::paper));
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

} // namespace

QString writeAppIcons(const QString &dir, const QString &name)
{
    for (int side : Sizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(dir).arg(side);
        if (!QDir().mkpath(folder))
            return QStringLiteral("cannot create ") + folder;
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, and the area around the tile must stay
        // transparent.
        image.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image is converted and saved.
            QPainter painter(&image);
            paintAppIcon(painter, image.size());
        }
        const QString path = folder + u'/' + name + QStringLiteral(".png");
        if (!image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG"))
            return QStringLiteral("cannot write ") + path;
    }
    const QString folder = dir + QStringLiteral("/scalable/apps");
    QFile svg(folder + u'/' + name + QStringLiteral(".svg"));
    const QByteArray bytes = svgIcon();
    // The order matters: open does not create folders, so mkpath runs first. A short write also
    // counts as failure.
    if (!QDir().mkpath(folder) || !svg.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || svg.write(bytes) != bytes.size())
        return QStringLiteral("cannot write ") + svg.fileName();
    return {};
}

} // namespace vantelle::skingen
