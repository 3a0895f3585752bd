// Draws the bundled effects' pictures: landscapes made of gradients and layered
// ridges, so that the catalogue ships no photographs of unknown origin.
//   vantelle_imagegen <output folder>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QString>
#include <QTextStream>

#include <cmath>
#include <functional>

namespace {

using Painter = std::function<void(QPainter &, int, int)>;

void skyGradient(QPainter &p, int w, int h, std::initializer_list<std::pair<double, QColor>> stops)
{
    // Stops are fractions of the height. Below the last one its colour simply continues, so a sky
    // ending at 0.7 is flat from there down.
    QLinearGradient g(0, 0, 0, h);
    for (const auto &[at, c] : stops)
        g.setColorAt(at, c);
    p.fillRect(0, 0, w, h, g);
}

void glow(QPainter &p, QPointF at, double radius, QColor core, QColor halo)
{
    // The halo reaches four times the disc radius and fades to alpha 0, so it has no visible rim.
    // Any alpha the caller gives the halo is replaced by 120. A radius of 21.6 gives a halo of
    // 86.4.
    QRadialGradient g(at, radius * 4);
    halo.setAlpha(120);
    QColor none = halo;
    none.setAlpha(0);
    g.setColorAt(0, halo);
    g.setColorAt(1, none);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(at, radius * 4, radius * 4);
    p.setBrush(core);
    p.drawEllipse(at, radius, radius);
}

// A ridge line from a few summed sines; seed picks the phases.
QPainterPath ridge(int w, int h, double base, double amplitude, int seed, double roughness = 1.0)
{
    // The generator is seeded with a fixed number, so a given seed yields the same ridge on every
    // run. The phases span about one full turn (2π).
    QRandomGenerator rng(static_cast<quint32>(seed));
    double ph[4];
    for (double &v : ph)
        v = rng.bounded(6.283);
    QPainterPath path(QPointF(0, h));
    for (int x = 0; x <= w; x += 2) {
        const double t = double(x) / w;
        // y grows downwards, so subtracting lifts the crest. At roughness 1 the weights add up to
        // 1.02, which bounds the line to base ± 1.02 × amplitude: base 148.5 and amplitude 43.2
        // stay between about 104.4 and 192.6. Roughness scales just the two fastest waves, so low
        // values give smooth hills and high values jagged peaks.
        const double y = base
            - amplitude
                * (0.55 * std::sin(t * 5.1 + ph[0]) + 0.3 * std::sin(t * 11.7 + ph[1])
                    + roughness * 0.12 * std::sin(t * 31.0 + ph[2])
                    + roughness * 0.05 * std::sin(t * 71.0 + ph[3]));
        path.lineTo(x, y);
    }
    // Going down to the bottom right corner and closing along the lower edge turns the line into
    // an area that can be filled.
    path.lineTo(w, h);
    path.closeSubpath();
    return path;
}

void fillRidge(QPainter &p, const QPainterPath &path, QColor top, QColor bottom, int h)
{
    // The gradient starts at the highest crest of the path, so lower parts of the ridge begin
    // partway towards the bottom colour. h is where the gradient ends and may be less than the
    // picture height, as in lake().
    QLinearGradient g(0, path.boundingRect().top(), 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
}

void stars(QPainter &p, int w, int h, int count, int seed)
{
    // h limits how far down the stars reach, so callers pass just the sky's share of the height.
    // Both w and h must be positive for the bounded draws. Radii run from 0.4 to just under 1.5
    // pixels.
    QRandomGenerator rng(static_cast<quint32>(seed));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double x = rng.bounded(w);
        const double y = rng.bounded(h);
        const double r = 0.4 + rng.bounded(1.1);
        p.setBrush(QColor(255, 255, 240, 120 + rng.bounded(135)));
        p.drawEllipse(QPointF(x, y), r, r);
    }
}

// Number badge for the slides, bottom left.
void badge(QPainter &p, int h, int number)
{
    // The 44 pixel box starts 60 above the bottom edge, which leaves 16 pixels below it, the same
    // as on the left.
    const QRectF box(16, h - 60, 44, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // The shadow goes first, shifted by (1, 2), so the white disc leaves only its lower right rim
    // showing.
    p.drawEllipse(box.translated(1, 2));
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(box);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(24);
    p.setFont(f);
    // Text is drawn with the pen, which is still off from the discs, so it has to be set again
    // here.
    p.setPen(QColor(40, 60, 90));
    p.drawText(box, Qt::AlignCenter, QString::number(number));
}

void sunriseMountains(QPainter &p, int w, int h)
{
    skyGradient(p, w, h,
        { { 0, QColor(58, 80, 140) }, { 0.45, QColor(242, 160, 120) },
            { 0.7, QColor(255, 214, 150) } });
    glow(p, { w * 0.68, h * 0.52 }, h * 0.08, QColor(255, 246, 214), QColor(255, 200, 120));
    // Ridges go from far to near, each with a lower base and darker colours, because a later one
    // paints over the foot of the one before.
    fillRidge(
        p, ridge(w, h, h * 0.55, h * 0.16, 3), QColor(150, 110, 150), QColor(120, 96, 140), h);
    fillRidge(p, ridge(w, h, h * 0.7, h * 0.14, 7), QColor(96, 78, 120), QColor(80, 66, 104), h);
    fillRidge(
        p, ridge(w, h, h * 0.86, h * 0.1, 11, 1.6), QColor(52, 46, 78), QColor(36, 32, 56), h);
}

void seaDusk(QPainter &p, int w, int h)
{
    skyGradient(p, w, h,
        { { 0, QColor(40, 52, 110) }, { 0.4, QColor(200, 100, 140) },
            { 0.62, QColor(255, 170, 110) } });
    // The sun's disc spans 0.53h to 0.67h and the sea starts at 0.62h, so the water painted later
    // cuts off its lower part.
    glow(p, { w * 0.32, h * 0.6 }, h * 0.07, QColor(255, 230, 190), QColor(255, 150, 100));
    // The far headland first: the sea then covers its foot.
    fillRidge(p, ridge(w, h, h * 0.6, h * 0.06, 21), QColor(90, 60, 100), QColor(70, 50, 90), h);
    QLinearGradient sea(0, h * 0.62, 0, h);
    sea.setColorAt(0, QColor(120, 80, 130));
    sea.setColorAt(1, QColor(24, 34, 80));
    p.fillRect(QRectF(0, h * 0.62, w, h * 0.38), sea);
    // Glints on the water under the sun.
    QRandomGenerator rng(5);
    for (int i = 0; i < 70; ++i) {
        const double y = h * 0.64 + rng.bounded(h * 0.34);
        // The glints fan out towards the viewer: at height 270 the half-width grows from about 13
        // pixels at y = 172.8 to about 95 near y = 264.6.
        const double spread = (y - h * 0.62) * 0.9 + 8;
        const double x = w * 0.32 + (rng.bounded(2.0) - 1.0) * spread;
        p.fillRect(QRectF(x, y, 6 + rng.bounded(14), 1.5), QColor(255, 210, 170, 150));
    }
}

void moonNight(QPainter &p, int w, int h)
{
    skyGradient(p, w, h,
        { { 0, QColor(8, 14, 40) }, { 0.7, QColor(30, 50, 100) }, { 1, QColor(60, 80, 130) } });
    // Stars come before the moon and the ridges, which then hide those behind them. The count
    // follows the picture's area: 480 × 270 / 900 gives 144.
    stars(p, w, int(h * 0.7), w * h / 900, 9);
    glow(p, { w * 0.78, h * 0.24 }, h * 0.07, QColor(250, 248, 230), QColor(180, 200, 255));
    fillRidge(p, ridge(w, h, h * 0.72, h * 0.12, 13), QColor(34, 44, 80), QColor(24, 30, 60), h);
    fillRidge(
        p, ridge(w, h, h * 0.88, h * 0.08, 17, 2.0), QColor(14, 18, 40), QColor(8, 10, 24), h);
}

void aurora(QPainter &p, int w, int h)
{
    skyGradient(p, w, h,
        { { 0, QColor(6, 12, 30) }, { 0.6, QColor(14, 40, 60) }, { 1, QColor(20, 60, 70) } });
    stars(p, w, int(h * 0.6), w * h / 1200, 101);
    // Curtains of light: soft vertical strokes along a few waves.
    for (int band = 0; band < 3; ++band) {
        for (int x = 0; x < w; x += 2) {
            const double t = double(x) / w;
            // Each band sits 0.08h lower than the last and is shifted in phase, so the curtains do
            // not run parallel.
            const double top = h * (0.12 + band * 0.08) + h * 0.08 * std::sin(t * 6.0 + band * 1.7);
            const double len = h * (0.18 + 0.06 * std::sin(t * 13.0 + band));
            // Every two-pixel column needs its own gradient because its top and length differ.
            // Alpha is 0 at both ends, which keeps the edges soft, and peaks at 60, 48 and 36 for
            // the three bands.
            QLinearGradient g(0, top, 0, top + len);
            g.setColorAt(0, QColor(120, 255, 180, 0));
            g.setColorAt(0.6, QColor(110, 240, 170, 60 - band * 12));
            g.setColorAt(1, QColor(80, 200, 255, 0));
            p.fillRect(QRectF(x, top, 2, len), g);
        }
    }
    fillRidge(
        p, ridge(w, h, h * 0.78, h * 0.1, 103, 1.6), QColor(16, 26, 36), QColor(8, 14, 20), h);
}

void greenHills(QPainter &p, int w, int h)
{
    skyGradient(p, w, h, { { 0, QColor(110, 170, 230) }, { 0.6, QColor(200, 230, 250) } });
    glow(p, { w * 0.2, h * 0.2 }, h * 0.06, QColor(255, 255, 236), QColor(255, 250, 200));
    // Two soft clouds.
    p.setPen(Qt::NoPen);
    // glow() leaves its core colour in the brush, so the cloud colour must be set after it. Each
    // cloud is three overlapping translucent ellipses, denser where they overlap.
    p.setBrush(QColor(255, 255, 255, 200));
    for (const QPointF c : { QPointF(w * 0.55, h * 0.18), QPointF(w * 0.82, h * 0.3) }) {
        p.drawEllipse(c, h * 0.09, h * 0.045);
        p.drawEllipse(c + QPointF(h * 0.07, -h * 0.02), h * 0.07, h * 0.05);
        p.drawEllipse(c + QPointF(-h * 0.07, h * 0.005), h * 0.06, h * 0.035);
    }
    fillRidge(
        p, ridge(w, h, h * 0.6, h * 0.1, 31, 0.3), QColor(120, 190, 110), QColor(90, 160, 90), h);
    fillRidge(
        p, ridge(w, h, h * 0.76, h * 0.1, 37, 0.3), QColor(80, 160, 80), QColor(60, 130, 60), h);
    fillRidge(
        p, ridge(w, h, h * 0.9, h * 0.07, 41, 0.3), QColor(50, 120, 56), QColor(36, 96, 44), h);
}

void lake(QPainter &p, int w, int h)
{
    skyGradient(p, w, h, { { 0, QColor(120, 180, 220) }, { 0.5, QColor(220, 236, 244) } });
    // These two gradients end at the waterline, 0.56h, so their whole colour range falls on the
    // visible slopes. The paths still reach the picture's bottom, and the water drawn next has to
    // cover that part.
    fillRidge(p, ridge(w, h, h * 0.5, h * 0.18, 51), QColor(110, 140, 170), QColor(90, 120, 150),
        int(h * 0.56));
    fillRidge(p, ridge(w, h, h * 0.54, h * 0.08, 53, 1.5), QColor(50, 100, 80), QColor(40, 84, 66),
        int(h * 0.56));
    QLinearGradient water(0, h * 0.56, 0, h);
    water.setColorAt(0, QColor(90, 140, 170));
    water.setColorAt(1, QColor(30, 70, 110));
    p.fillRect(QRectF(0, h * 0.56, w, h * 0.44), water);
    // fillRidge() switches the pen off, so the ripple lines need one of their own.
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    QRandomGenerator rng(55);
    for (int i = 0; i < 40; ++i) {
        const double y = h * 0.6 + rng.bounded(h * 0.38);
        const double x = rng.bounded(w);
        p.drawLine(QPointF(x, y), QPointF(x + 10 + rng.bounded(30), y));
    }
}

void desert(QPainter &p, int w, int h)
{
    skyGradient(p, w, h, { { 0, QColor(70, 130, 200) }, { 0.55, QColor(250, 220, 170) } });
    glow(p, { w * 0.75, h * 0.22 }, h * 0.06, QColor(255, 252, 230), QColor(255, 230, 160));
    // Roughness 0.2 almost removes the fast waves and leaves the long curves of dunes.
    fillRidge(p, ridge(w, h, h * 0.62, h * 0.08, 61, 0.2), QColor(230, 170, 100),
        QColor(210, 140, 80), h);
    fillRidge(
        p, ridge(w, h, h * 0.78, h * 0.1, 63, 0.2), QColor(220, 140, 70), QColor(190, 110, 56), h);
    fillRidge(
        p, ridge(w, h, h * 0.92, h * 0.06, 67, 0.2), QColor(180, 100, 50), QColor(150, 80, 40), h);
}

void snowPeaks(QPainter &p, int w, int h)
{
    skyGradient(p, w, h, { { 0, QColor(60, 110, 190) }, { 1, QColor(190, 220, 245) } });
    // With roughness 1.8 the weights add up to 1.156, so the peaks can rise to about 0.2h. The
    // near-white top colour lies at the highest crest and turns blue-grey further down, which
    // reads as snow on the summits.
    const QPainterPath far = ridge(w, h, h * 0.55, h * 0.3, 71, 1.8);
    fillRidge(p, far, QColor(250, 252, 255), QColor(150, 170, 200), h);
    fillRidge(p, ridge(w, h, h * 0.75, h * 0.16, 73, 1.4), QColor(120, 140, 170),
        QColor(80, 100, 130), h);
    fillRidge(
        p, ridge(w, h, h * 0.92, h * 0.06, 79, 2.5), QColor(40, 80, 60), QColor(30, 60, 46), h);
}

void flowerField(QPainter &p, int w, int h)
{
    skyGradient(p, w, h, { { 0, QColor(150, 200, 240) }, { 0.45, QColor(236, 244, 250) } });
    fillRidge(
        p, ridge(w, h, h * 0.48, h * 0.05, 81, 0.3), QColor(120, 170, 110), QColor(90, 150, 80), h);
    QRandomGenerator rng(83);
    const QColor colours[] = { QColor(240, 90, 130), QColor(250, 200, 70), QColor(180, 110, 220),
        QColor(255, 255, 255) };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 900; ++i) {
        // The power 0.7 pushes the draws towards 1, so flowers crowd the foreground: a draw of 0.5
        // becomes about 0.62 and lands near 0.81h.
        const double y = h * 0.5 + std::pow(rng.bounded(1.0), 0.7) * h * 0.5;
        const double x = rng.bounded(w);
        // Size follows depth, from 0.6 pixels at mid-height to just under 4.1 at the bottom edge.
        const double r = 0.6 + (y - h * 0.5) / (h * 0.5) * 3.5;
        QColor c = colours[rng.bounded(4)];
        c.setAlpha(210);
        p.setBrush(c);
        p.drawEllipse(QPointF(x, y), r, r);
    }
}

void citySkyline(QPainter &p, int w, int h, bool night)
{
    if (night)
        skyGradient(p, w, h,
            { { 0, QColor(10, 16, 44) }, { 0.75, QColor(50, 40, 100) },
                { 1, QColor(110, 60, 110) } });
    else
        skyGradient(p, w, h, { { 0, QColor(90, 160, 230) }, { 1, QColor(210, 234, 250) } });
    if (night) {
        stars(p, w, int(h * 0.5), w * h / 1500, 91);
        glow(p, { w * 0.15, h * 0.18 }, h * 0.05, QColor(250, 248, 230), QColor(180, 200, 255));
    } else {
        glow(p, { w * 0.85, h * 0.16 }, h * 0.06, QColor(255, 254, 236), QColor(255, 245, 190));
    }
    // This generator is separate from the one in stars(), so the extra night sky does not shift
    // the building draws. At equal picture sizes, day and night show the same buildings.
    QRandomGenerator rng(97);
    for (int layer = 0; layer < 2; ++layer) {
        // Starting left of the picture lets the edge cut the first building, so the row does not
        // seem to begin there.
        double x = -10;
        while (x < w) {
            const double bw = 24 + rng.bounded(50);
            const double bh
                = h * (layer == 0 ? 0.3 : 0.18) + rng.bounded(h * (layer == 0 ? 0.35 : 0.3));
            const QRectF b(x, h - bh, bw, bh);
            QColor body = night ? QColor(30 + layer * 14, 34 + layer * 14, 64 + layer * 16)
                                : QColor(120 - layer * 30, 140 - layer * 30, 170 - layer * 30);
            p.fillRect(b, body);
            for (double wy = b.top() + 8; wy < h - 6; wy += 10) {
                // Windows are 4 wide and begin more than 6 before the right wall, so a margin
                // remains. A building 24 wide gets two columns, at offsets 5 and 14.
                for (double wx = b.left() + 5; wx < b.right() - 6; wx += 9) {
                    // The draw must come before the skip below: both modes then use up the same
                    // number of draws per window and the buildings stay in step. A window drawn by
                    // day is also lit at night, since 20 is below 45.
                    const bool lit = rng.bounded(100) < (night ? 45 : 20);
                    if (!lit && !night)
                        continue;
                    QColor c = night ? (lit ? QColor(255, 214, 120) : QColor(20, 24, 50))
                                     : QColor(220, 236, 250, 180);
                    p.fillRect(QRectF(wx, wy, 4, 5), c);
                }
            }
            x += bw + 2 + rng.bounded(6);
        }
    }
}

void mole(QPainter &p, int w, int h)
{
    p.fillRect(0, 0, w, h, Qt::transparent);
    // All features are placed as fractions of w and h from this centre, which sits below the
    // middle. The body spans 0.14h to 0.98h.
    const QPointF c(w / 2.0, h * 0.56);
    p.setPen(QPen(QColor(70, 44, 30), 2));
    // The light centre of the fur is moved up and left of the body's centre, so the head looks
    // round and lit from that side.
    QRadialGradient fur(c + QPointF(-8, -12), w * 0.5);
    fur.setColorAt(0, QColor(170, 120, 86));
    fur.setColorAt(1, QColor(110, 72, 48));
    p.setBrush(fur);
    p.drawEllipse(c, w * 0.38, h * 0.42);
    // Eyes, nose, teeth.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 20, 16));
    p.drawEllipse(c + QPointF(-w * 0.13, -h * 0.12), w * 0.05, h * 0.06);
    p.drawEllipse(c + QPointF(w * 0.13, -h * 0.12), w * 0.05, h * 0.06);
    p.setBrush(Qt::white);
    // Both highlights are shifted the same way, right and up from the eye centres, and must follow
    // the dark ellipses to be seen.
    p.drawEllipse(c + QPointF(-w * 0.12, -h * 0.14), w * 0.015, h * 0.018);
    p.drawEllipse(c + QPointF(w * 0.14, -h * 0.14), w * 0.015, h * 0.018);
    p.setBrush(QColor(235, 150, 160));
    p.drawEllipse(c + QPointF(0, h * 0.02), w * 0.1, h * 0.07);
    p.setBrush(QColor(250, 236, 210));
    // This pale ellipse overlaps the lower part of the pink one, and the teeth are then drawn on
    // top of it.
    p.drawEllipse(c + QPointF(0, h * 0.15), w * 0.2, h * 0.11);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(200, 190, 170), 1));
    // The two teeth share the edge at c.x(), where the outline forms the line between them.
    p.drawRect(QRectF(c.x() - w * 0.05, c.y() + h * 0.12, w * 0.05, h * 0.07));
    p.drawRect(QRectF(c.x(), c.y() + h * 0.12, w * 0.05, h * 0.07));
}

// Paints one picture in memory and saves it as PNG. The folder must already exist. A number above
// 0 adds a badge over the finished drawing, and alpha keeps the background transparent. A failed
// save is reported on stderr and returned as false.
bool write(const QString &folder, const QString &name, int w, int h, const Painter &draw,
    int number = 0, bool alpha = false)
{
    QImage image(w, h, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is cleared before anything is painted.
    image.fill(Qt::transparent);
    {
        // The inner block destroys the painter, which ends painting before the image is copied and
        // saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, w, h);
        if (number > 0)
            badge(p, h, number);
    }
    // Full colour: smooth gradients compress better than a dithered palette.
    const QImage out = image;
    const QString path = QDir(folder).filePath(name);
    if (!out.save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts in badge() need a QGuiApplication. It also removes Qt's own options from argc, so the
    // count below sees just the program's arguments.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: vantelle_imagegen <output folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The result is not checked here; if the folder cannot be made, the saves fail and set the
    // exit code.
    QDir().mkpath(folder);
    bool ok = true;
    // &= does not short-circuit, so a failed picture does not stop the later ones. One failure is
    // enough for exit code 1, while 2 means wrong usage.
    ok &= write(folder, QStringLiteral("slide1.png"), 480, 270, sunriseMountains, 1);
    ok &= write(folder, QStringLiteral("slide2.png"), 480, 270, seaDusk, 2);
    ok &= write(folder, QStringLiteral("slide3.png"), 480, 270, moonNight, 3);
    ok &= write(folder, QStringLiteral("slide4.png"), 480, 270, greenHills, 4);
    ok &= write(folder, QStringLiteral("photo1.png"), 480, 320, lake);
    ok &= write(folder, QStringLiteral("photo2.png"), 480, 320, desert);
    ok &= write(folder, QStringLiteral("photo3.png"), 480, 320, snowPeaks);
    ok &= write(folder, QStringLiteral("photo4.png"), 480, 320, flowerField);
    ok &= write(folder, QStringLiteral("photo5.png"), 480, 320, aurora);
    // The same scene as slide 2 works at another size because its layout is computed from w and h.
    ok &= write(folder, QStringLiteral("photo6.png"), 480, 320, seaDusk);
    ok &= write(folder, QStringLiteral("city-day.png"), 640, 360,
        [](QPainter &p, int w, int h) { citySkyline(p, w, h, false); });
    ok &= write(folder, QStringLiteral("city-night.png"), 640, 360,
        [](QPainter &p, int w, int h) { citySkyline(p, w, h, true); });
    // The mole is the one picture saved with an alpha channel; 0 means no badge.
    ok &= write(folder, QStringLiteral("mole.png"), 96, 96, mole, 0, true);
    return ok ? 0 : 1;
}
