/*
 * Turns UTF-16 text into the folded UTF-8 that the search compares. appendFolded() writes ASCII on
 * a short path and sends the rest through foldWide() and putUtf8(), straight into a buffer sized
 * for the worst case. At the end the buffer is cut to what was written.
 */
#include "fold.h"

#include <QChar>

namespace vantelle::search {

namespace {

// Needs cp at 0x80 or above: there is no one-byte form here, so the caller writes ASCII itself.
char *putUtf8(char *out, char32_t cp)
{
    if (cp < 0x800) {
        *out++ = char(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        *out++ = char(0xE0 | (cp >> 12));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
    } else {
        *out++ = char(0xF0 | (cp >> 18));
        *out++ = char(0x80 | ((cp >> 12) & 0x3F));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
    }
    *out++ = char(0x80 | (cp & 0x3F));
    return out;
}

char32_t foldWide(char32_t cp)
{
    if (cp >= 0xFF10 && cp <= 0xFF19)
        return cp - 0xFF10 + u'0';
    if (cp >= 0xFF21 && cp <= 0xFF3A)
        return cp - 0xFF21 + u'a';
    if (cp >= 0xFF41 && cp <= 0xFF5A)
        return cp - 0xFF41 + u'a';
    // Ideographs and the private-use byte escapes have no case: skip the table lookup.
    if ((cp >= 0x3400 && cp < 0xA000) || (cp >= 0xE000 && cp < 0xF900))
        return cp;
    return QChar::toCaseFolded(cp);
}

} // namespace

void appendFolded(QStringView text, QByteArray &out)
{
    const qsizetype start = out.size();
    out.resize(start + text.size() * 3); // a UTF-16 unit never takes more than 3 bytes
    char *dst = out.data() + start;
    const char16_t *src = text.utf16();
    const char16_t *const end = src + text.size();
    while (src != end) {
        char32_t cp = *src++;
        if (cp < 0x80) {
            *dst++ = char(cp >= 'A' && cp <= 'Z' ? cp + 32 : cp);
            continue;
        }
        // UTF-8 cannot hold half a surrogate pair, so a lone one becomes U+FFFD.
        if (QChar::isHighSurrogate(cp) && src != end && QChar::isLowSurrogate(*src))
            cp = QChar::surrogateToUcs4(char16_t(cp), *src++);
        else if (QChar::isSurrogate(cp))
            cp = QChar::ReplacementCharacter;
        cp = foldWide(cp);
        // Folding can lead back to ASCII: U+FF21 becomes 'a', and the Kelvin sign U+212A becomes
        // 'k'.
        if (cp < 0x80)
            *dst++ = char(cp);
        else
            dst = putUtf8(dst, cp);
    }
    out.truncate(dst - out.constData());
}

QByteArray folded(QStringView text)
{
    QByteArray out;
    appendFolded(text, out);
    return out;
}

} // namespace vantelle::search
