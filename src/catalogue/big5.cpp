#include "big5.h"

#include <QChar>

#include <array>
#include <cstdint>
#include <memory>

#include "big5iconv.h"

namespace vantelle::big5 {

namespace {

bool isLead(std::uint8_t b)
{
    return b >= 0x81 && b <= 0xFE;
}

char16_t escapeOf(std::uint8_t b)
{
    return char16_t(ByteEscapeBase + (b - 0x80));
}

// glibc's CP950 mapping of every lead/trail pair, written at build time (vantelle_big5gen):
// the character of a pair that decodes and encodes back to itself, PairDuplicate, or
// PairInvalid. Asking iconv for the 46,000 pairs cost about 5 ms at run time.
constexpr char16_t PairTable[LeadRows * 256] = {
#include "big5table.inc"
};

class Mapping
{
public:
    static constexpr char16_t Duplicate = PairDuplicate;

    // The character of a round-trip pair, Duplicate, or 0 when the pair does not decode.
    static char16_t decodePair(std::uint8_t lead, std::uint8_t trail)
    {
        return PairTable[(lead - LeadFirst) * 256 + trail];
    }
    // The single byte (below 0x100) or the pair (lead << 8 | trail) of ch, or 0 when none
    // (U+0000 is the byte 0: the caller asks for it first).
    std::uint16_t encodeChar(char16_t ch)
    {
        if (!m_encodeFilled) {
            // glibc maps every byte up to 0x80 to itself.
            for (int b = 0; b <= 0x80; ++b)
                m_encode[b] = std::uint16_t(b);
            for (int i = 0; i < LeadRows * 256; ++i) {
                const char16_t c = PairTable[i];
                if (c != PairInvalid && c != PairDuplicate)
                    m_encode[c] = std::uint16_t((LeadFirst + i / 256) << 8 | (i % 256));
            }
            m_encodeFilled = true;
        }
        return m_encode[ch];
    }

private:
    bool m_encodeFilled = false;
    std::array<std::uint16_t, 0x10000> m_encode {};
};

// The user-interface thread is the only one that decodes or encodes.
Mapping &mapping()
{
    static const std::unique_ptr<Mapping> table = std::make_unique<Mapping>();
    return *table;
}

void appendReference(QByteArray &out, char32_t codePoint, Reference reference)
{
    switch (reference) {
    case Reference::Html:
        out += "&#" + QByteArray::number(std::uint32_t(codePoint)) + ';';
        break;
    case Reference::Script:
        out += "\\u{" + QByteArray::number(std::uint32_t(codePoint), 16).toUpper() + '}';
        break;
    case Reference::Css:
        // The space ends the escape, so that a hex digit after it stays a character.
        out += '\\' + QByteArray::number(std::uint32_t(codePoint), 16).toUpper() + ' ';
        break;
    }
}

enum class LineEnds { Keep, CrLf };

// Encodes text, with every CR LF, lone CR and lone LF written as CR LF when asked. With
// `probe` set it stops at the first character that needs a reference and returns false.
bool encodeInto(
    QStringView text, QByteArray &out, LineEnds lineEnds, bool probe, Reference reference)
{
    Mapping &map = mapping();
    const char16_t *const units = text.utf16();
    const qsizetype n = text.size();
    // At most two bytes per unit, except for references, which grow the array.
    const qsizetype start = out.size();
    out.resize(start + 2 * n);
    char *o = out.data() + start;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = units[i];
        const std::uint16_t code = ch == 0 ? 0 : map.encodeChar(ch);
        if (lineEnds == LineEnds::CrLf && (ch == u'\r' || ch == u'\n')) {
            *o++ = '\r';
            *o++ = '\n';
            if (ch == u'\r' && i + 1 < n && units[i + 1] == u'\n')
                ++i;
            continue;
        }
        if (ch == 0 || (code != 0 && code < 0x100)) {
            *o++ = char(code);
            continue;
        }
        if (code != 0) {
            *o++ = char(code >> 8);
            *o++ = char(code & 0xFF);
            continue;
        }
        if (isByteEscape(ch)) {
            *o++ = char(0x80 + (ch - ByteEscapeBase));
            continue;
        }
        if (probe)
            return false;
        char32_t codePoint = 0xFFFD; // a lone surrogate
        if (QChar::isHighSurrogate(ch) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
            codePoint = QChar::surrogateToUcs4(ch, units[i + 1]);
            ++i;
        } else if (!QChar::isSurrogate(ch)) {
            codePoint = ch;
        }
        const qsizetype used = o - out.constData();
        out.truncate(used);
        appendReference(out, codePoint, reference);
        const qsizetype after = out.size();
        out.resize(after + 2 * (n - i - 1));
        o = out.data() + after;
    }
    out.truncate(o - out.constData());
    return true;
}

} // namespace

QString decode(QByteArrayView bytes)
{
    QString result(bytes.size(), Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(result.data());
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const std::uint8_t b = data[i];
        if (b <= 0x80) {
            *out++ = char16_t(b);
            ++i;
            continue;
        }
        if (isLead(b) && i + 1 < n) {
            const char16_t ch = Mapping::decodePair(b, data[i + 1]);
            if (ch == Mapping::Duplicate) {
                // It decodes but would come back as other bytes: both bytes are escaped.
                *out++ = escapeOf(b);
                *out++ = escapeOf(data[i + 1]);
                i += 2;
                continue;
            }
            if (ch != 0) {
                *out++ = ch;
                i += 2;
                continue;
            }
        }
        // Not CP950, or a lead byte cut off at the end: escape it and read on.
        *out++ = escapeOf(b);
        ++i;
    }
    result.truncate(out - reinterpret_cast<char16_t *>(result.data()));
    return result;
}

QByteArray encodeLine(QStringView text)
{
    QByteArray out;
    encodeInto(text, out, LineEnds::Keep, false, Reference::Html);
    return out;
}

QByteArray encode(QStringView text, Reference reference)
{
    QByteArray out;
    encodeInto(text, out, LineEnds::CrLf, false, reference);
    return out;
}

bool canEncode(QStringView text)
{
    QByteArray out;
    return encodeInto(text, out, LineEnds::Keep, true, Reference::Html);
}

} // namespace vantelle::big5
