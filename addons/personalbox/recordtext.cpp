/*
 * Checks whether names and folders can stand in a '|'-separated record, words the refusal for the
 * user, and assembles the record's bytes. Names are tested as Big5 and folders as file system
 * bytes, but both report through the same kinds of problem and the same sentences. Building a
 * record repeats none of these checks, so they have to come first.
 */
#include "recordtext.h"

#include <QFile>

#include <algorithm>

#include "catalogue/big5.h"

using namespace Qt::Literals::StringLiterals;

namespace vantelle::personalbox {

namespace {

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// One character: a BMP unit or a surrogate pair (a lone surrogate stays alone).
qsizetype characterLength(QStringView text, qsizetype i)
{
    return QChar::isHighSurrogate(text[i].unicode()) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode())
        ? 2
        : 1;
}

// `what` is the subject of each sentence, such as the word for name or path. Kind None gives an
// empty string, which callers read as "no problem".
QString reason(const UnstorableText &problem, const QString &what)
{
    switch (problem.kind) {
    case Unstorable::None:
        break;
    case Unstorable::Control:
        return what + u"不能含有換行或其他控制字元。"_s;
    case Unstorable::Bar:
        return what + u"不能含有「|」。"_s;
    case Unstorable::NotBig5:
        return u"「"_s + problem.character + u"」無法以 Big5 編碼儲存，"_s + what
            + u"不能使用這個字。"_s;
    case Unstorable::BarInBig5:
        return u"「"_s + problem.character + u"」的 Big5 編碼含有「|」，"_s + what
            + u"不能使用這個字。"_s;
    case Unstorable::NoRoundTrip:
        return what + u"中有無法正確儲存的字元。"_s;
    }
    return {};
}

} // namespace

// Stops at the first character that fails, so the message can show it; only when each one passes
// alone is the text tested as a whole.
UnstorableText findUnstorable(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = characterLength(text, i);
        const QStringView ch = text.sliced(i, length);
        i += length;
        const char32_t code = length == 2 ? QChar::surrogateToUcs4(ch[0], ch[1]) : ch[0].unicode();
        // Raw bytes kept from an existing record come back as escapes; they are never 0x7C.
        if (length == 1 && big5::isByteEscape(ch[0].unicode()))
            continue;
        if (isControl(code))
            return { Unstorable::Control, ch.toString() };
        // Tested before the Big5 checks so that a typed bar gets its own message and not the one
        // about a hidden 0x7C byte.
        if (code == u'|')
            return { Unstorable::Bar, ch.toString() };
        if (!big5::canEncode(ch))
            return { Unstorable::NotBig5, ch.toString() };
        if (big5::encodeLine(ch).contains('|'))
            return { Unstorable::BarInBig5, ch.toString() };
    }
    // Escaped bytes next to other characters could pair up into a different character.
    if (big5::decode(big5::encodeLine(text)) != text)
        return { Unstorable::NoRoundTrip, {} };
    return {};
}

QString effectNameProblem(QStringView name)
{
    // Trimming serves this test only; the name is checked below with its outer blanks.
    if (name.trimmed().isEmpty())
        return u"請輸入特效的名稱。"_s;
    return reason(findUnstorable(name), u"名稱"_s);
}

QString folderProblem(const QString &folder)
{
    const QByteArray bytes = QFile::encodeName(folder);
    UnstorableText problem;
    // The cast to uchar below matters where char is signed: bytes from 0x80 up, as in UTF-8 names,
    // would be negative and pass for control characters.
    if (bytes.contains('|'))
        problem.kind = Unstorable::Bar;
    else if (std::any_of(
                 bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x20 || c == 0x7F; }))
        problem.kind = Unstorable::Control;
    else if (QFile::decodeName(bytes) != folder)
        problem.kind = Unstorable::NoRoundTrip;
    else
        return {};
    return u"無法儲存個人特效：程式所在的資料夾「"_s + folder + u"」的"_s
        + reason(problem, u"路徑"_s);
}

QString nameTooLongMessage(qsizetype roomForName)
{
    // The room is negative when the rest of the record already fills the limit; the message then
    // says 0. A Chinese character takes two bytes: room 21 gives 10 characters or 21 letters.
    const qsizetype room = qMax<qsizetype>(roomForName, 0);
    return u"名稱太長，請縮短到 %1 個中文字或 %2 個英文字母以內。"_s.arg(room / 2).arg(room);
}

// With previous "1|old|5|a.htm|", name "new" and path "b.htm", nameEnd is 5 and lastBar is 7, so
// "1|", "new", "|5|" and "b.htm|" join to "1|new|5|b.htm|". The closing bar is left out of the
// search for lastBar, or it would be found itself.
QByteArray buildRecord(QByteArrayView previous, QByteArrayView name, QByteArrayView path)
{
    QByteArray record;
    record.reserve(name.size() + path.size() + 8);
    const qsizetype nameEnd = previous.size() > 2 ? previous.indexOf('|', 2) : -1;
    // The bar in front of the last field, found as the host finds it.
    const qsizetype lastBar
        = previous.size() >= 2 ? previous.first(previous.size() - 1).lastIndexOf('|') : -1;
    // An empty name passes (nameEnd is 2), but "0|name|path|" does not: both searches find the
    // same bar, so there is no field between name and path to keep.
    const bool wellFormed = previous.size() >= 2 && previous[1] == '|' && nameEnd >= 2
        && previous.back() == '|' && lastBar > nameEnd;
    if (wellFormed) {
        record += previous.first(2);
        record += name;
        record += previous.sliced(nameEnd, lastBar - nameEnd + 1);
    } else {
        record += "0|";
        record += name;
        record += "|0|";
    }
    record += path;
    record += '|';
    return record;
}

} // namespace vantelle::personalbox
