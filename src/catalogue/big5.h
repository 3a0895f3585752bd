#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vantelle::big5 {

// Bytes that do not decode, and double-byte codes whose character encodes back to other
// bytes (the duplicates A2CC, A2CE, F9E9-F9EB, F9F9-F9FD), decode to one private-use
// code point per byte: byte b becomes ByteEscapeBase + (b - 0x80). CP950 as glibc maps
// it never yields U+F880..U+F8FF (its private-use mappings end at U+F848).
inline constexpr char16_t ByteEscapeBase = 0xF880;
inline constexpr bool isByteEscape(char16_t ch)
{
    return ch >= ByteEscapeBase && ch <= 0xF8FF;
}

// Lossless Big5 (CP950): decode() accepts any bytes, and encode() / encodeLine() give
// the same bytes back (encode() normalises line ends).
QString decode(QByteArrayView bytes);

// Encodes for writing a file: every CR LF, lone LF and lone CR becomes CR LF; a character
// Big5 cannot hold is written as "&#NNNN;" (decimal code point, one reference for a
// character outside the BMP; a lone surrogate is written as "&#65533;").
QByteArray encode(QStringView text);

// Encodes without touching line ends (names, single-line fields).
QByteArray encodeLine(QStringView text);

// True when the text encodes to Big5 without falling back to a character reference.
bool canEncode(QStringView text);

} // namespace vantelle::big5
