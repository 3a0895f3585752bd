/*
 * Turns the raw bytes of a help file page into text by choosing an encoding in a fixed order:
 * byte-order mark, then declared charset, then Big5. The declaration is looked for only when no
 * mark is found, and a name Qt has no decoder for falls back to Big5 as well.
 */
#include "pagetext.h"

#include <QByteArray>
#include <QStringDecoder>

#include <algorithm>

#include "catalogue/big5.h"

namespace vantelle::help {

namespace {

bool isNameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.'
        || c == ':';
}

// The charset a <meta> tag or an @charset rule declares near the top, lower case.
QByteArray declaredCharset(QByteArrayView bytes)
{
    // Lower-casing here is what lets isBig5Name() and decodePage() compare with lower-case names
    // only. For charset="Big5" the scan below steps past the '=' and the quote and returns big5.
    const QByteArray head
        = bytes.first(std::min<qsizetype>(bytes.size(), 2048)).toByteArray().toLower();
    qsizetype at = head.indexOf("charset");
    if (at < 0)
        return {};
    at += 7;
    auto skip = [&](auto predicate) {
        while (at < head.size() && predicate(head[at]))
            ++at;
    };
    skip([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    if (at < head.size() && head[at] == '=')
        ++at;
    skip([](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; });
    const qsizetype start = at;
    skip(isNameByte);
    return head.mid(start, at - start);
}

bool isBig5Name(const QByteArray &name)
{
    return name.startsWith("big5") || name == "cp950" || name == "x-cp950" || name == "ms950"
        || name == "windows-950";
}

} // namespace

QString decodePage(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    // The Utf16 decoder takes the byte order from the mark itself.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16).decode(bytes);

    const QByteArray charset = declaredCharset(bytes);
    if (charset.isEmpty() || isBig5Name(charset))
        return big5::decode(bytes);
    if (charset == "utf-8" || charset == "utf8")
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(charset.constData());
    if (decoder.isValid())
        return decoder.decode(bytes);
    return big5::decode(bytes);
}

} // namespace vantelle::help
