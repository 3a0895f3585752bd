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

// How a character Big5 cannot hold is written, so that it shows as itself where it stands:
// "&#128512;" in HTML, "\u{1F600}" in a script, "\1F600 " (CSS escape) in a style sheet.
// One reference per character, also outside the BMP; a lone surrogate stands for U+FFFD.
enum class Reference { Html, Script, Css };

// Encodes for writing a file: every CR LF, lone LF and lone CR becomes CR LF; a character
// Big5 cannot hold is written as a reference of the given kind.
QByteArray encode(QStringView text, Reference reference = Reference::Html);

// Encodes without touching line ends (names, single-line fields).
QByteArray encodeLine(QStringView text);

// True when the text encodes to Big5 without falling back to a character reference.
bool canEncode(QStringView text);

} // namespace vantelle::big5
