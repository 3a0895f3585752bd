/*
 * Turns the bytes of a file into text by trying encodings from the surest evidence to the weakest,
 * then normalises the line ends in one place. A strict attempt that meets an invalid sequence
 * passes the same bytes on to the next one. big5::decode takes whatever is left, so there is no
 * failure result.
 */
#include "importedcode.h"

#include <QStringDecoder>

#include <algorithm>

#include "catalogue/big5.h"
#include "catalogue/charset.h"

using namespace Qt::Literals::StringLiterals;

namespace vantelle::personalbox {

namespace {

bool startsWith(QByteArrayView bytes, QByteArrayView prefix)
{
    return bytes.size() >= prefix.size() && bytes.first(prefix.size()) == prefix;
}

QString decodeStrictly(QStringConverter::Encoding encoding, QByteArrayView bytes, bool *ok)
{
    // Stateless makes a sequence cut off at the end count as an error, instead of being held back
    // for a next call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    *ok = !decoder.hasError();
    return text;
}

// Decoded as found; line ends are made LF once, below.
QString decodeAsFound(QByteArrayView bytes)
{
    if (startsWith(bytes, "\xEF\xBB\xBF"))
        return QStringDecoder(QStringConverter::Utf8).decode(bytes.sliced(3));
    if (startsWith(bytes, "\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.sliced(2));
    if (startsWith(bytes, "\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes.sliced(2));
    const bool ascii = std::all_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Pure ASCII goes straight to the last step, whatever encoding it declares.
    if (!ascii) {
        bool ok = false;
        QString text = decodeStrictly(QStringConverter::Utf8, bytes, &ok);
        if (ok)
            return text;
        // A page that declares another encoding (windows-1252, GBK, ...) is read in it.
        const QByteArray declared = charset::firstDeclaredLabel(bytes);
        if (!declared.isEmpty() && !charset::encodingOfLabel(declared)) {
            QStringDecoder decoder(declared.constData(), QStringConverter::Flag::Stateless);
            if (decoder.isValid()) {
                text = decoder.decode(bytes);
                if (!decoder.hasError())
                    return text;
            }
        }
    }
    return big5::decode(bytes);
}

} // namespace

QString withLfLineEnds(QString text)
{
    // CR LF must go first: replacing single CRs before it would turn each CR LF into two line
    // ends.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

QString decodeImportedCode(QByteArrayView bytes)
{
    return withLfLineEnds(decodeAsFound(bytes));
}

} // namespace vantelle::personalbox
