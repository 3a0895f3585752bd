#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace vantelle::charset {

// The encodings the program writes pages and personal code files in.
enum class PageEncoding { Big5, Utf8 };

// What a page written in `encoding` declares: "big5" or "utf-8".
QByteArray label(PageEncoding encoding);

// The encoding a charset label names, when it is one of the two (the labels browsers
// know, compared without regard to case and surrounding white space).
std::optional<PageEncoding> encodingOfLabel(QByteArrayView label);

// A browser looks for the declaration in this many bytes before it decodes the page.
inline constexpr qsizetype PrescanBytes = 1024;

struct Declaration
{
    qsizetype labelStart = 0; // the label's bytes in the page
    qsizetype labelEnd = 0;
    qsizetype tagEnd = 0; // just after the tag's '>'
};

// The charset declarations a browser's prescan finds, in order: <meta charset=...> and
// <meta http-equiv="Content-Type" content="...; charset=...">, outside comments, whose tag
// ends within the first PrescanBytes bytes. The label may be one no browser knows.
QList<Declaration> declarations(QByteArrayView page);

// Rewrites the label of every declaration that names another encoding to `encoding`'s
// label; nothing else changes. False when the page declares nothing.
bool rewriteDeclarations(QByteArray &page, PageEncoding encoding);

// The page as it is written: declarations rewritten, or when there are none (or none is
// left within the first PrescanBytes bytes after rewriting), <meta charset="..."> put
// first on its own line. A leading doctype stays first where the line still fits within
// those bytes after it, since anything before the doctype puts the browser in quirks mode.
QByteArray declare(QByteArray page, PageEncoding encoding);

// The first declared label that names one of the two encodings.
std::optional<PageEncoding> declaredEncoding(QByteArrayView page);

// The label of the first declaration, trimmed and lower-cased; empty when none.
QByteArray firstDeclaredLabel(QByteArrayView page);

// Reads a page or code file the program wrote: UTF-8 after a UTF-8 byte-order mark, or
// when it declares UTF-8 and is valid UTF-8; Big5 (lossless) otherwise.
QString decodeDeclared(QByteArrayView bytes);

} // namespace vantelle::charset
