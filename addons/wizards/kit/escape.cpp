/*
 * Turns text and colours into pieces of HTML and CSS. htmlLines cuts its text at line ends and
 * passes each line through htmlText, which rewrites one character at a time; cssColor and
 * contrastingText work on colours alone. Nothing here keeps state.
 */
#include "escape.h"

#include <QStringList>

namespace vantelle::wizards {

QString htmlText(QStringView text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        case u'\'':
            out += u"&#39;";
            break;
        default:
            // Control characters are not allowed in HTML text; a tab reads as a space.
            if (c == u'\t')
                out += u' ';
            else if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
                out += c;
            break;
        }
    }
    return out;
}

QString htmlLines(QStringView text)
{
    QString normalised = text.toString();
    // The pair goes first: if a lone \r were replaced before it, "a\r\nb" would give two line ends
    // and an empty line between.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    QStringList lines;
    for (const QStringView line : QStringView(normalised).split(u'\n'))
        lines.append(htmlText(line));
    return lines.join(u"<br>\n");
}

QString cssColor(const QColor &color, const QColor &fallback)
{
    return (color.isValid() ? color : fallback).name(QColor::HexRgb);
}

QColor contrastingText(const QColor &background)
{
    // Relative luminance, close enough for picking black or white.
    const double luminance
        = 0.2126 * background.redF() + 0.7152 * background.greenF() + 0.0722 * background.blueF();
    // The channels run from 0 to 1 and are used without gamma correction: pure green gives 0.7152
    // and black text, pure red 0.2126 and white.
    return luminance > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace vantelle::wizards
