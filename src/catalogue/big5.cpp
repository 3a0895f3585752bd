#include "big5.h"

#include <QChar>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include <iconv.h>

namespace vantelle::big5 {

namespace {

constexpr const char *Big5Name = "CP950";
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr const char *Utf16Name = "UTF-16LE";
#else
constexpr const char *Utf16Name = "UTF-16BE";
#endif

class Descriptor
{
public:
    Descriptor(const char *to, const char *from)
        : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert between CP950 and UTF-16");
    }
    ~Descriptor() { iconv_close(m_cd); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    // Converts all of `in` as one sequence; false on any error or leftover input.
    bool convertWhole(
        const void *in, size_t inSize, void *out, size_t outSize, size_t &written) const
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char *src = static_cast<char *>(const_cast<void *>(in));
        char *dst = static_cast<char *>(out);
        size_t outLeft = outSize;
        const size_t r = iconv(m_cd, &src, &inSize, &dst, &outLeft);
        written = outSize - outLeft;
        return r != static_cast<size_t>(-1) && inSize == 0;
    }

private:
    iconv_t m_cd;
};

bool isLead(std::uint8_t b)
{
    return b >= 0x81 && b <= 0xFE;
}

char16_t escapeOf(std::uint8_t b)
{
    return char16_t(ByteEscapeBase + (b - 0x80));
}

// glibc's CP950 mapping, asked of iconv for every byte pair. Calling iconv per run of
// text costs about a microsecond per call, far more than the lookup, and a list of
// 10,000 short names needs 10,000 runs. Only pairs that decode and encode back to
// themselves are kept, which is what makes the round trip lossless. A lead byte's row
// is asked for when first met: the whole table is 46,000 iconv calls, about 5 ms that
// start-up spent before the window showed, while the names of a category touch a few
// rows. Encoding needs every row.
class Mapping
{
public:
    Mapping()
        : m_decoder(Utf16Name, Big5Name)
        , m_encoder(Big5Name, Utf16Name)
    {
        // glibc maps every byte up to 0x80 to itself.
        for (int b = 0; b <= 0x80; ++b)
            m_encode[b] = std::uint16_t(b);
    }

    // Marks a pair that decodes to a character that encodes to other bytes.
    static constexpr char16_t Duplicate = 0xFFFF;

    // The character of a round-trip pair, Duplicate, or 0 when the pair does not decode.
    char16_t decodePair(std::uint8_t lead, std::uint8_t trail)
    {
        fillRow(lead);
        return m_decode[index(lead, trail)];
    }
    // The single byte (below 0x100) or the pair (lead << 8 | trail) of ch, or 0 when none
    // (U+0000 is the byte 0: the caller asks for it first).
    std::uint16_t encodeChar(char16_t ch)
    {
        if (!m_allRows) {
            for (int lead = 0x81; lead <= 0xFE; ++lead)
                fillRow(std::uint8_t(lead));
            m_allRows = true;
        }
        return m_encode[ch];
    }

private:
    static int index(int lead, int trail) { return (lead - 0x81) * 256 + trail; }

    void fillRow(std::uint8_t lead)
    {
        bool &filled = m_rowFilled[lead - 0x81];
        if (filled)
            return;
        filled = true;
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const char pair[2] = { char(lead), char(trail) };
            char16_t unit[2] = {};
            size_t written = 0;
            if (!m_decoder.convertWhole(pair, 2, unit, sizeof unit, written)
                || written != sizeof(char16_t))
                continue;
            char back[4] = {};
            const bool same
                = m_encoder.convertWhole(unit, sizeof(char16_t), back, sizeof back, written)
                && written == 2 && back[0] == pair[0] && back[1] == pair[1];
            if (!same || isByteEscape(unit[0]) || unit[0] <= 0x80 || unit[0] == Duplicate) {
                m_decode[index(lead, trail)] = Duplicate;
                continue;
            }
            m_decode[index(lead, trail)] = unit[0];
            m_encode[unit[0]] = std::uint16_t(lead << 8 | trail);
        }
    }

    const Descriptor m_decoder;
    const Descriptor m_encoder;
    std::array<bool, 126> m_rowFilled {};
    bool m_allRows = false;
    std::array<char16_t, 126 * 256> m_decode {};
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
    Mapping &map = mapping();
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
            const char16_t ch = map.decodePair(b, data[i + 1]);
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
