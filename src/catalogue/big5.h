#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vantelle::big5 {

// Lossless Big5 (CP950): decode() accepts any bytes; bytes that are not valid CP950
// become private-use code points that encode() turns back into the same bytes.
QString decode(QByteArrayView bytes);

// Encodes for writing a file: every CR LF, lone LF and lone CR becomes CR LF; a character
// Big5 cannot hold is written as "&#NNNN;".
QByteArray encode(QStringView text);

// Encodes without touching line ends (names, single-line fields).
QByteArray encodeLine(QStringView text);

// True when ch encodes to Big5 without falling back to a character reference.
bool canEncode(QStringView text);

} // namespace vantelle::big5
