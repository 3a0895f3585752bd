#include "big5.h"


#include <array>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <stdexcept>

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

    // Resets the shift state and converts as much as it can; returns errno or 0.
    int convert(const char *&in, size_t &inLeft, char *&out, size_t &outLeft) const
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char *src = const_cast<char *>(in);
        const size_t r = iconv(m_cd, &src, &inLeft, &out, &outLeft);
        in = src;
        return r == static_cast<size_t>(-1) ? errno : 0;
    }

private:
    iconv_t m_cd;
};

// iconv descriptors carry state, so each thread gets its own pair.
struct Descriptors
{
    Descriptor decoder{Utf16Name, Big5Name};
    Descriptor encoder{Big5Name, Utf16Name};
};

const Descriptors &descriptors()
{
    thread_local const Descriptors d;
    return d;
}

// What a lead byte 0x81..0xFE followed by a given byte is.
enum PairKind : std::uint8_t {
    PairInvalid,   // does not decode: the lead byte is escaped, the next byte read anew
    PairRoundTrip, // decodes and encodes back to the same two bytes
    PairDuplicate, // decodes to a character that encodes to other bytes: both escaped
};

// Built once from iconv itself so that the split into runs agrees with its mapping.
class PairTable
{
public:
    PairTable()
    {
        const Descriptor decoder(Utf16Name, Big5Name);
        const Descriptor encoder(Big5Name, Utf16Name);
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0; trail <= 0xFF; ++trail) {
                const char pair[2] = {char(lead), char(trail)};
                const char *in = pair;
                size_t inLeft = 2;
                char16_t unit[4] = {};
                char *out = reinterpret_cast<char *>(unit);
                size_t outLeft = sizeof unit;
                PairKind kind = PairInvalid;
                if (decoder.convert(in, inLeft, out, outLeft) == 0 && inLeft == 0
                    && outLeft == sizeof unit - 2) {
                    const char *back = reinterpret_cast<const char *>(unit);
                    size_t backLeft = 2;
                    char bytes[4] = {};
                    char *bytesOut = bytes;
                    size_t bytesLeft = sizeof bytes;
                    const bool same = encoder.convert(back, backLeft, bytesOut, bytesLeft) == 0
                        && bytesLeft == sizeof bytes - 2 && bytes[0] == pair[0]
                        && bytes[1] == pair[1];
                    kind = same ? PairRoundTrip : PairDuplicate;
                }
                m_kind[(lead - 0x81) * 256 + trail] = kind;
            }
        }
    }
    PairKind kind(std::uint8_t lead, std::uint8_t trail) const
    {
        return PairKind(m_kind[(lead - 0x81) * 256 + trail]);
    }

private:
    std::array<std::uint8_t, 126 * 256> m_kind{};
};

const PairTable &pairTable()
{
    static const PairTable table;
    return table;
}

bool isLead(std::uint8_t b) { return b >= 0x81 && b <= 0xFE; }

char16_t escapeOf(std::uint8_t b) { return char16_t(ByteEscapeBase + (b - 0x80)); }

// Decodes a run that holds only single bytes below 0x81 and round-trip pairs.
char16_t *decodeRun(const char *begin, const char *end, char16_t *out)
{
    const char *in = begin;
    size_t inLeft = size_t(end - begin);
    char *o = reinterpret_cast<char *>(out);
    size_t outLeft = inLeft * sizeof(char16_t);
    while (inLeft > 0) {
        if (descriptors().decoder.convert(in, inLeft, o, outLeft) == 0)
            break;
        // Never expected for a checked run; keep the promise anyway.
        const auto b = std::uint8_t(*in);
        *reinterpret_cast<char16_t *>(o) = b < 0x80 ? char16_t(b) : escapeOf(b);
        o += sizeof(char16_t);
        outLeft -= sizeof(char16_t);
        ++in;
        --inLeft;
    }
    return reinterpret_cast<char16_t *>(o);
}

void appendReference(QByteArray &out, char32_t codePoint)
{
    out += "&#";
    out += QByteArray::number(std::uint32_t(codePoint));
    out += ';';
}

// glibc converts UTF-16 to CP950 in two steps and, on a character it cannot encode,
// converts the chunk again up to that point: after such a character the chunks start
// small and grow back, so that text full of them stays linear.
constexpr qsizetype MaxChunk = 8192;
constexpr qsizetype ChunkAfterError = 16;

bool isSpecial(char16_t ch) { return isByteEscape(ch) || QChar::isSurrogate(ch); }

// Encodes text without line-end handling. With `probe` set it stops at the first
// character that needs a reference and returns false.
bool encodeInto(QStringView text, QByteArray &out, bool probe)
{
    const char16_t *const units = text.utf16();
    const qsizetype n = text.size();
    qsizetype chunk = MaxChunk;
    qsizetype i = 0;
    while (i < n) {
        const char16_t ch = units[i];
        if (isByteEscape(ch)) {
            out += char(0x80 + (ch - ByteEscapeBase));
            ++i;
            continue;
        }
        if (QChar::isSurrogate(ch)) {
            if (probe)
                return false;
            if (QChar::isHighSurrogate(ch) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
                appendReference(out, QChar::surrogateToUcs4(ch, units[i + 1]));
                i += 2;
            } else {
                appendReference(out, 0xFFFD);
                ++i;
            }
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && end - i < chunk && !isSpecial(units[end]))
            ++end;
        const char *in = reinterpret_cast<const char *>(units + i);
        size_t inLeft = size_t(end - i) * sizeof(char16_t);
        const qsizetype used = out.size();
        out.resize(used + qsizetype(inLeft)); // at most two bytes per unit
        char *o = out.data() + used;
        size_t outLeft = inLeft;
        const int err = descriptors().encoder.convert(in, inLeft, o, outLeft);
        out.truncate(o - out.constData());
        i = (in - reinterpret_cast<const char *>(units)) / qsizetype(sizeof(char16_t));
        if (err == 0) {
            chunk = qMin(chunk * 2, MaxChunk);
            continue;
        }
        if (probe)
            return false;
        appendReference(out, units[i]);
        ++i;
        chunk = ChunkAfterError;
    }
    return true;
}

} // namespace

QString decode(QByteArrayView bytes)
{
    const PairTable &table = pairTable();
    QString result(bytes.size(), Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(result.data());
    const char *const data = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype runStart = 0;
    qsizetype i = 0;
    auto flushRun = [&](qsizetype runEnd) {
        if (runEnd > runStart)
            out = decodeRun(data + runStart, data + runEnd, out);
    };
    while (i < n) {
        const auto b = std::uint8_t(data[i]);
        if (b <= 0x80) {
            ++i;
            continue;
        }
        const PairKind kind = isLead(b) && i + 1 < n
            ? table.kind(b, std::uint8_t(data[i + 1]))
            : PairInvalid;
        if (kind == PairRoundTrip) {
            i += 2;
            continue;
        }
        flushRun(i);
        const qsizetype escaped = kind == PairDuplicate ? 2 : 1;
        for (qsizetype k = 0; k < escaped; ++k)
            *out++ = escapeOf(std::uint8_t(data[i + k]));
        i += escaped;
        runStart = i;
    }
    flushRun(n);
    result.truncate(out - reinterpret_cast<char16_t *>(result.data()));
    return result;
}

QByteArray encodeLine(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    encodeInto(text, out, false);
    return out;
}

QByteArray encode(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() * 2 + 16);
    qsizetype lineStart = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = text[i].unicode();
        if (ch != u'\r' && ch != u'\n')
            continue;
        encodeInto(text.sliced(lineStart, i - lineStart), out, false);
        out += "\r\n";
        if (ch == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        lineStart = i + 1;
    }
    encodeInto(text.sliced(lineStart), out, false);
    return out;
}

bool canEncode(QStringView text)
{
    QByteArray out;
    return encodeInto(text, out, true);
}

} // namespace vantelle::big5
