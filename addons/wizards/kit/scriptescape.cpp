/*
 * Builds a JavaScript string literal one UTF-16 unit at a time. jsString first settles the
 * characters with an escape of their own, then sorts the rest by range and asks big5::canEncode
 * about what lies above ASCII.
 */
#include "scriptescape.h"

#include "catalogue/big5.h"

namespace vantelle::wizards {

namespace {

QString unicodeEscape(char16_t unit)
{
    return QStringLiteral("\\u%1").arg(static_cast<unsigned>(unit), 4, 16, QLatin1Char('0'));
}

} // namespace

QString jsString(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'\'';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Each continue here belongs to the for loop, so an escaped character skips the range
        // tests below.
        switch (c) {
        case u'\\':
            out += u"\\\\";
            continue;
        case u'\'':
            out += u"\\'";
            continue;
        case u'"':
            out += u"\\\"";
            continue;
        case u'\n':
            out += u"\\n";
            continue;
        case u'\r':
            out += u"\\r";
            continue;
        case u'<':
        case u'>':
        case u'&':
            out += QStringLiteral("\\x%1").arg(static_cast<unsigned>(c), 2, 16, QLatin1Char('0'));
            continue;
        default:
            break;
        }
        // U+2028 and U+2029 count as line ends in older JavaScript and would break off the literal
        // there.
        if (c < 0x20 || c == 0x7f || c == 0x2028 || c == 0x2029) {
            out += unicodeEscape(c);
        } else if (c < 0x80) {
            out += QChar(c);
        } else if (QChar::isHighSurrogate(c) || QChar::isLowSurrogate(c)) {
            // Outside the BMP (or a lone half): never in Big5.
            out += unicodeEscape(c);
        } else {
            const QChar ch(c);
            if (big5::canEncode(QStringView(&ch, 1)))
                out += ch;
            else
                out += unicodeEscape(c);
        }
    }
    out += u'\'';
    return out;
}

} // namespace vantelle::wizards
