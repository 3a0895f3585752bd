// The Big5 codec's promise: any bytes decode, and encoding gives the same bytes back
// (encode() with every line end made CR LF, encodeLine() exactly). The input is also
// read as UTF-16 text, as the code box might hold it, and encoded.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <cstring>

#include "catalogue/big5.h"
#include "fuzzcheck.h"

using namespace vantelle;

namespace {

// CR LF, lone LF and lone CR each become CR LF, byte by byte. Big5 trail bytes are never
// CR or LF, so this is the same on bytes as on decoded text.
QByteArray crLfLineEnds(QByteArrayView in)
{
    QByteArray out;
    out.reserve(in.size() * 2);
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < in.size() && in[i + 1] == '\n')
                ++i;
            continue;
        }
        out += c;
    }
    return out;
}

bool hasByteEscape(QStringView text)
{
    for (QChar ch : text) {
        if (big5::isByteEscape(ch.unicode()))
            return true;
    }
    return false;
}

void checkBytes(QByteArrayView in)
{
    const QString text = big5::decode(in);
    FUZZ_CHECK(text.size() <= in.size());
    FUZZ_CHECK(big5::encodeLine(text) == in);
    FUZZ_CHECK(big5::encode(text) == crLfLineEnds(in));
    FUZZ_CHECK(big5::canEncode(text));
}

void checkText(QStringView text)
{
    const QByteArray line = big5::encodeLine(text);
    const QByteArray file = big5::encode(text);
    // Line ends are the only CR and LF bytes in the output, and encode() pairs them.
    for (qsizetype i = 0; i < file.size(); ++i) {
        if (file[i] == '\r')
            FUZZ_CHECK(i + 1 < file.size() && file[i + 1] == '\n');
        if (file[i] == '\n')
            FUZZ_CHECK(i > 0 && file[i - 1] == '\r');
    }
    if (big5::canEncode(text)) {
        FUZZ_CHECK(line.size() <= 2 * text.size());
        // Without escapes the bytes read back as the same text.
        if (!hasByteEscape(text))
            FUZZ_CHECK(big5::decode(line) == text);
    } else {
        FUZZ_CHECK(line.contains("&#"));
    }
    // Whatever was written reads back losslessly.
    checkBytes(line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkBytes(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size / 2 * 2);
    checkText(text);
    return 0;
}
