#pragma once

#include <QByteArray>
#include <QList>
#include <QStringView>

#include "catalogue/charset.h"

namespace vantelle::output {

using charset::PageEncoding;

// Code as bytes in `encoding`, every line ending in CR LF, no byte-order mark. In Big5 a
// character Big5 cannot hold is written so that it shows as itself where it stands
// (referenceSpans); a text Big5 holds whole gives exactly big5::encode()'s bytes.
QByteArray encodeCode(QStringView code, PageEncoding encoding);

// A page as the program writes it (preview, saved page): encodeCode() with a charset
// declaration that names `encoding` (charset::declare()).
QByteArray encodePage(QStringView code, PageEncoding encoding);

// A personal code file: encodeCode() with the declarations rewritten to `encoding`, and
// in UTF-8 a byte-order mark when the code declares nothing, so that
// charset::decodeDeclared() reads it back as written. Nothing is added to Big5 code:
// what declares nothing is read as Big5.
QByteArray encodeCodeFile(QStringView code, PageEncoding encoding);

// The characters Big5 cannot hold, each once, in the order they first appear.
QList<char32_t> charactersOutsideBig5(QStringView code);

} // namespace vantelle::output
