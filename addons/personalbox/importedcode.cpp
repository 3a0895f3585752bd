#include "importedcode.h"

#include <QStringDecoder>

#include <algorithm>

#include "catalogue/big5.h"

namespace vantelle::personalbox {

namespace {

bool startsWith(QByteArrayView bytes, QByteArrayView prefix)
{
    return bytes.size() >= prefix.size() && bytes.first(prefix.size()) == prefix;
}

QString decodeStrictly(QStringConverter::Encoding encoding, QByteArrayView bytes, bool *ok)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    *ok = !decoder.hasError();
    return text;
}

} // namespace

QString decodeImportedCode(QByteArrayView bytes)
{
    bool ok = false;
    if (startsWith(bytes, "\xEF\xBB\xBF"))
        return QStringDecoder(QStringConverter::Utf8).decode(bytes.sliced(3));
    if (startsWith(bytes, "\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.sliced(2));
    if (startsWith(bytes, "\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes.sliced(2));
    const bool ascii = std::all_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        QString text = decodeStrictly(QStringConverter::Utf8, bytes, &ok);
        if (ok)
            return text;
    }
    return big5::decode(bytes);
}

} // namespace vantelle::personalbox
