/*
 * Turns page code into the bytes of a preview, a saved page or a personal code file. encodeCode()
 * does the conversion, and the other two encoders adjust the charset declaration in its bytes. For
 * Big5 the code is scanned for spans only when it holds a character that does not fit.
 */
#include "pageencoding.h"

#include <QString>

#include "htmlcontext.h"

namespace vantelle::output {

namespace {

QByteArray utf8WithCrLf(QStringView code)
{
    QString text = code.toString();
    // Every line end becomes LF first, so an existing CR LF is not doubled: "a\r\nb\rc" ends as
    // "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text.toUtf8();
}

} // namespace

QByteArray encodeCode(QStringView code, PageEncoding encoding)
{
    if (encoding == PageEncoding::Utf8)
        return utf8WithCrLf(code);
    if (big5::canEncode(code))
        return big5::encode(code);
    const QList<ReferenceSpan> spans = referenceSpans(code);
    QByteArray out;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        // A span ends where the next begins and the last at the end of the code, so the pieces
        // join without gap or overlap.
        const qsizetype end = i + 1 < spans.size() ? spans[i + 1].start : code.size();
        out += big5::encode(code.sliced(spans[i].start, end - spans[i].start), spans[i].reference);
    }
    return out;
}

QByteArray encodePage(QStringView code, PageEncoding encoding)
{
    return charset::declare(encodeCode(code, encoding), encoding);
}

QByteArray encodeCodeFile(QStringView code, PageEncoding encoding)
{
    QByteArray bytes = encodeCode(code, encoding);
    charset::rewriteDeclarations(bytes, encoding);
    // Must follow the rewriting: a declaration that named Big5 then already says UTF-8 and needs
    // no mark.
    if (encoding == PageEncoding::Utf8 && charset::declaredEncoding(bytes) != PageEncoding::Utf8)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

QList<char32_t> charactersOutsideBig5(QStringView code)
{
    QList<char32_t> found;
    if (big5::canEncode(code))
        return found;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const bool pair = QChar::isHighSurrogate(code[i].unicode()) && i + 1 < code.size()
            && QChar::isLowSurrogate(code[i + 1].unicode());
        const QStringView one = code.sliced(i, pair ? 2 : 1);
        if (pair)
            ++i;
        if (big5::canEncode(one))
            continue;
        // A lone surrogate is reported as U+FFFD, a pair as one code point.
        const char32_t codePoint = pair            ? QChar::surrogateToUcs4(one[0], one[1])
            : QChar::isSurrogate(one[0].unicode()) ? char32_t(0xFFFD)
                                                   : char32_t(one[0].unicode());
        if (!found.contains(codePoint))
            found.append(codePoint);
    }
    return found;
}

} // namespace vantelle::output
