#include "charset.h"

#include <QStringDecoder>

#include <algorithm>

#include "big5.h"

namespace vantelle::charset {

namespace {

bool isSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool startsWithNoCase(QByteArrayView bytes, qsizetype at, QByteArrayView prefix)
{
    if (at + prefix.size() > bytes.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (lower(bytes[at + i]) != prefix[i])
            return false;
    }
    return true;
}

QByteArray lowerTrimmed(QByteArrayView bytes)
{
    QByteArray out = bytes.trimmed().toByteArray();
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

struct Attribute
{
    QByteArray name; // lower-cased
    qsizetype valueStart = 0;
    qsizetype valueEnd = 0;
    bool hasValue = false; // written with '=': a label can be put in its place
};

// The prescan's "get an attribute": from `pos`, the next attribute of a tag, or nothing
// at the tag's '>' or the end of the input. `pos` is left after the attribute, or on '>'.
std::optional<Attribute> nextAttribute(QByteArrayView page, qsizetype &pos)
{
    const qsizetype n = page.size();
    while (pos < n && (isSpace(page[pos]) || page[pos] == '/'))
        ++pos;
    if (pos >= n || page[pos] == '>')
        return std::nullopt;
    Attribute attribute;
    for (;;) {
        if (pos >= n)
            return std::nullopt;
        const char c = page[pos];
        if (c == '=' && !attribute.name.isEmpty()) {
            ++pos;
            attribute.hasValue = true;
            break;
        }
        if (isSpace(c)) {
            while (pos < n && isSpace(page[pos]))
                ++pos;
            if (pos < n && page[pos] == '=') {
                ++pos;
                attribute.hasValue = true;
                break;
            }
            attribute.valueStart = attribute.valueEnd = pos;
            return attribute;
        }
        if (c == '/' || c == '>') {
            attribute.valueStart = attribute.valueEnd = pos;
            return attribute;
        }
        attribute.name += lower(c);
        ++pos;
    }
    while (pos < n && isSpace(page[pos]))
        ++pos;
    if (pos >= n)
        return std::nullopt;
    const char first = page[pos];
    if (first == '"' || first == '\'') {
        const qsizetype close = page.indexOf(first, pos + 1);
        if (close < 0) {
            pos = n; // the rest is inside the quotes: the tag is cut off
            return std::nullopt;
        }
        attribute.valueStart = pos + 1;
        attribute.valueEnd = close;
        pos = close + 1;
        return attribute;
    }
    if (first == '>') {
        attribute.valueStart = attribute.valueEnd = pos;
        return attribute;
    }
    attribute.valueStart = pos;
    while (pos < n && !isSpace(page[pos]) && page[pos] != '>')
        ++pos;
    attribute.valueEnd = pos;
    return attribute;
}

// The charset in a Content-Type value, as a span of `value`.
std::optional<std::pair<qsizetype, qsizetype>> charsetInContent(QByteArrayView value)
{
    qsizetype pos = 0;
    const qsizetype n = value.size();
    for (;;) {
        while (pos < n && !startsWithNoCase(value, pos, "charset"))
            ++pos;
        if (pos >= n)
            return std::nullopt;
        pos += 7;
        while (pos < n && isSpace(value[pos]))
            ++pos;
        if (pos < n && value[pos] == '=')
            break;
    }
    ++pos;
    while (pos < n && isSpace(value[pos]))
        ++pos;
    if (pos >= n)
        return std::nullopt;
    if (value[pos] == '"' || value[pos] == '\'') {
        const qsizetype close = value.indexOf(value[pos], pos + 1);
        if (close < 0)
            return std::nullopt;
        return std::pair(pos + 1, close);
    }
    const qsizetype start = pos;
    while (pos < n && !isSpace(value[pos]) && value[pos] != ';')
        ++pos;
    return std::pair(start, pos);
}

// A <meta> tag whose name ends at `pos`: its declaration, if it makes one.
std::optional<Declaration> metaDeclaration(QByteArrayView page, qsizetype &pos)
{
    QList<QByteArray> seen;
    bool gotPragma = false;
    std::optional<bool> needPragma;
    Declaration declaration;
    while (const std::optional<Attribute> attribute = nextAttribute(page, pos)) {
        if (seen.contains(attribute->name))
            continue;
        seen.append(attribute->name);
        const QByteArrayView value
            = page.sliced(attribute->valueStart, attribute->valueEnd - attribute->valueStart);
        if (attribute->name == "http-equiv") {
            gotPragma = gotPragma || lowerTrimmed(value) == "content-type";
        } else if (attribute->name == "content" && !needPragma) {
            if (const auto span = charsetInContent(value)) {
                declaration.labelStart = attribute->valueStart + span->first;
                declaration.labelEnd = attribute->valueStart + span->second;
                needPragma = true;
            }
        } else if (attribute->name == "charset" && attribute->hasValue) {
            declaration.labelStart = attribute->valueStart;
            declaration.labelEnd = attribute->valueEnd;
            needPragma = false;
        }
    }
    if (pos >= page.size())
        return std::nullopt; // the tag is cut off
    declaration.tagEnd = pos + 1;
    if (!needPragma || (*needPragma && !gotPragma))
        return std::nullopt;
    return declaration;
}

// Where a declaration of our own goes: at the start, or after a leading doctype (and the
// white space and comments before it).
qsizetype insertionPoint(QByteArrayView page)
{
    qsizetype pos = 0;
    const qsizetype n = page.size();
    for (;;) {
        while (pos < n && isSpace(page[pos]))
            ++pos;
        if (!page.sliced(pos).startsWith("<!--"))
            break;
        const qsizetype close = page.indexOf("-->", pos + 2);
        if (close < 0)
            return 0;
        pos = close + 3;
    }
    if (!startsWithNoCase(page, pos, "<!doctype"))
        return 0;
    const qsizetype close = page.indexOf('>', pos);
    return close < 0 ? 0 : close + 1;
}

} // namespace

QByteArray label(PageEncoding encoding)
{
    return encoding == PageEncoding::Utf8 ? QByteArray("utf-8") : QByteArray("big5");
}

std::optional<PageEncoding> encodingOfLabel(QByteArrayView label)
{
    static const QByteArrayView big5[] = { "big5", "big5-hkscs", "cn-big5", "csbig5", "x-x-big5" };
    static const QByteArrayView utf8[] = { "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8",
        "utf-8", "utf8", "x-unicode20utf8" };
    const QByteArray wanted = lowerTrimmed(label);
    if (std::find(std::begin(big5), std::end(big5), wanted) != std::end(big5))
        return PageEncoding::Big5;
    if (std::find(std::begin(utf8), std::end(utf8), wanted) != std::end(utf8))
        return PageEncoding::Utf8;
    return std::nullopt;
}

QList<Declaration> declarations(QByteArrayView whole)
{
    // A tag that does not end within these bytes declares nothing; nor is anything
    // beyond them read, so that an unclosed quote cannot make the scan go through a long
    // page again and again.
    const QByteArrayView page = whole.first(qMin(whole.size(), PrescanBytes));
    QList<Declaration> found;
    const qsizetype n = page.size();
    qsizetype pos = 0;
    while (pos < n) {
        if (page[pos] != '<') {
            ++pos;
            continue;
        }
        if (page.sliced(pos).startsWith("<!--")) {
            // The '>' of "-->", where the dashes may be those of "<!--" itself.
            const qsizetype close = page.indexOf("-->", pos + 2);
            if (close < 0)
                break;
            pos = close + 3;
            continue;
        }
        if (startsWithNoCase(page, pos, "<meta") && pos + 5 < n
            && (isSpace(page[pos + 5]) || page[pos + 5] == '/')) {
            pos += 5;
            if (const auto declaration = metaDeclaration(page, pos))
                found.append(*declaration);
            ++pos;
            continue;
        }
        const bool endTag = pos + 1 < n && page[pos + 1] == '/';
        const qsizetype nameAt = pos + (endTag ? 2 : 1);
        if (nameAt < n && isAsciiLetter(page[nameAt])) {
            pos = nameAt;
            while (pos < n && !isSpace(page[pos]) && page[pos] != '>')
                ++pos;
            while (nextAttribute(page, pos)) { }
            ++pos;
            continue;
        }
        if (pos + 1 < n && (page[pos + 1] == '!' || page[pos + 1] == '/' || page[pos + 1] == '?')) {
            const qsizetype close = page.indexOf('>', pos + 1);
            if (close < 0)
                break;
            pos = close + 1;
            continue;
        }
        ++pos;
    }
    return found;
}

bool rewriteDeclarations(QByteArray &page, PageEncoding encoding)
{
    const QList<Declaration> found = declarations(page);
    const QByteArray wanted = label(encoding);
    // From the last, so that the earlier spans stay where they are.
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        const QByteArrayView named
            = QByteArrayView(page).sliced(it->labelStart, it->labelEnd - it->labelStart);
        if (encodingOfLabel(named) != encoding)
            page.replace(it->labelStart, it->labelEnd - it->labelStart, wanted);
    }
    return !found.isEmpty();
}

QByteArray declare(QByteArray page, PageEncoding encoding)
{
    // A label made longer can push a declaration that ended at byte 1024 out of sight:
    // then one of our own goes first as well.
    if (rewriteDeclarations(page, encoding) && declaredEncoding(page) == encoding)
        return page;
    const QByteArray line = "<meta charset=\"" + label(encoding) + "\">\r\n";
    qsizetype at = insertionPoint(page);
    // After a doctype only while the line stays within the bytes the browser looks at.
    if (at + 2 + line.size() > PrescanBytes)
        at = 0;
    if (at == 0)
        return line + page;
    if (page.sliced(at).startsWith("\r\n"))
        return page.insert(at + 2, line);
    if (page.sliced(at).startsWith('\n'))
        return page.insert(at + 1, line);
    const QByteArray ownLine = "\r\n" + line.chopped(2) + (at < page.size() ? "\r\n" : "");
    return page.insert(at, ownLine);
}

std::optional<PageEncoding> declaredEncoding(QByteArrayView page)
{
    for (const Declaration &declaration : declarations(page)) {
        const auto encoding = encodingOfLabel(
            page.sliced(declaration.labelStart, declaration.labelEnd - declaration.labelStart));
        if (encoding)
            return encoding;
    }
    return std::nullopt;
}

QByteArray firstDeclaredLabel(QByteArrayView page)
{
    const QList<Declaration> found = declarations(page);
    if (found.isEmpty())
        return {};
    const Declaration &first = found.first();
    return lowerTrimmed(page.sliced(first.labelStart, first.labelEnd - first.labelStart));
}

QString decodeDeclared(QByteArrayView bytes)
{
    // One mark is taken off; a second one is text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)
            .decode(bytes.sliced(3));
    if (declaredEncoding(bytes) == PageEncoding::Utf8) {
        QStringDecoder decoder(QStringConverter::Utf8,
            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        QString text = decoder.decode(bytes);
        if (!decoder.hasError())
            return text;
    }
    return big5::decode(bytes);
}

} // namespace vantelle::charset
