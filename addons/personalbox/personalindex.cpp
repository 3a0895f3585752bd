/*
 * Rebuilds the bytes of the personal index in memory, without touching the disk. The old bytes are
 * parsed once to learn the previous count, then walked line by line while a small state tracks
 * whether the walk is before, inside or after the section to replace. Lines that survive are
 * copied untrimmed, and the new records go in as soon as the section's header has been copied.
 * PersonalStore passes the result to its atomic write.
 */
#include "personalindex.h"

#include <vector>

#include "catalogue/category.h"
#include "catalogue/profile.h"

namespace vantelle::personalbox {

namespace {

constexpr QByteArrayView Section = "Personal";

QByteArrayView cutAtNul(QByteArrayView text)
{
    const qsizetype nul = text.indexOf('\0');
    return nul < 0 ? text : text.first(nul);
}

// Each CR LF, LF or CR ends one line; blank lines are kept so that they survive a rewrite.
std::vector<QByteArrayView> splitLines(QByteArrayView bytes)
{
    // The views point into `bytes`, which must outlive them. "a\r\n\r\nb" gives "a", "" and "b"; a
    // line end at the very end adds no extra empty line.
    std::vector<QByteArrayView> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.push_back(bytes.sliced(start, i - start));
        if (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.push_back(bytes.sliced(start));
    return lines;
}

// The section name of a header line as the profile reader sees it, or nothing.
bool headerName(QByteArrayView trimmedLine, QByteArrayView *name)
{
    if (trimmedLine.isEmpty() || trimmedLine.front() != '[')
        return false;
    const qsizetype close = trimmedLine.lastIndexOf(']');
    if (close <= 0)
        return false;
    *name = cutAtNul(profile::trimmed(trimmedLine.sliced(1, close - 1)));
    return true;
}

QByteArrayView keyOf(QByteArrayView trimmedLine)
{
    // A line without '=' is a key as a whole, so a bare "Personal2" can be replaced too.
    const qsizetype equals = trimmedLine.indexOf('=');
    return cutAtNul(equals < 0 ? trimmedLine : profile::trimmed(trimmedLine.first(equals)));
}

// True for the key of effect 1 .. limit: the lines that the new records replace. Keys of
// higher numbers are left alone, the host never reads them.
bool isEffectKey(QByteArrayView key, qint64 limit)
{
    // At most ten digits are accepted, so the sum below cannot overflow a qint64.
    if (key.size() <= Section.size() || key.size() > Section.size() + 10
        || !profile::sameName(key.first(Section.size()), Section))
        return false;
    const QByteArrayView digits = key.sliced(Section.size());
    qint64 number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    // The range is checked before the number is converted. Rebuilding the key then keeps any line
    // whose digits are spelled differently from what CatalogueKey writes.
    return number >= 1 && number <= limit
        && profile::sameName(key, CatalogueKey(Section, EffectNumber(number)));
}

void appendLine(QByteArray &out, QByteArrayView line)
{
    out += line;
    out += "\r\n";
}

} // namespace

QByteArray storedValue(QByteArrayView value)
{
    const QByteArrayView kept = cutAtNul(value);
    const bool spaced = !kept.isEmpty()
        && (profile::isProfileSpace(kept.front()) || profile::isProfileSpace(kept.back()));
    const bool quoted = kept.size() >= 2 && (kept.front() == '"' || kept.front() == '\'')
        && kept.back() == kept.front();
    if (!spaced && !quoted)
        return kept.toByteArray();
    return '"' + kept.toByteArray() + '"';
}

QByteArray rewritePersonalIndex(QByteArrayView original, const QList<QByteArray> &records)
{
    const profile::ProfileFile parsed = profile::ProfileFile::parse(original);
    const auto oldNumber = qint64(qint32(profile::getInt(parsed, Section, "Number", 0)));
    // The larger count covers both shrinking and growing: going from 5 records to 3 must also drop
    // the old Personal4 and Personal5, while Personal6 stays. A negative old count gives way to
    // the new size.
    const qint64 limit = qMax<qint64>(oldNumber, records.size());

    QByteArray out;
    out.reserve(original.size() + 64 * records.size() + 32);
    auto appendRecords = [&] {
        appendLine(out, QByteArray("Number=" + QByteArray::number(records.size())));
        for (qsizetype i = 0; i < records.size(); ++i)
            appendLine(out,
                QByteArray(
                    CatalogueKey(Section, EffectNumber(i + 1)) + '=' + storedValue(records[i])));
    };

    // Only the first matching section becomes Inside; any later header, even one of the same name,
    // ends it for good.
    enum { Before, Inside, After } where = Before;
    for (const QByteArrayView line : splitLines(original)) {
        const QByteArrayView trimmed = profile::trimmed(line);
        QByteArrayView name;
        if (headerName(trimmed, &name)) {
            appendLine(out, line);
            if (where == Before && profile::sameName(name, Section)) {
                where = Inside;
                appendRecords();
            } else if (where == Inside) {
                where = After;
            }
            continue;
        }
        if (where == Inside && !trimmed.isEmpty()) {
            const QByteArrayView key = keyOf(trimmed);
            if (profile::sameName(key, "Number") || isEffectKey(key, limit))
                continue;
        }
        appendLine(out, line);
    }
    // appendLine has already ended the last copied line, so the new header starts on its own line.
    if (where == Before) {
        appendLine(out, "[Personal]");
        appendRecords();
    }
    return out;
}

} // namespace vantelle::personalbox
