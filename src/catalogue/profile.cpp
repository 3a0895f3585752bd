/*
 * Reads INI text the way the Windows profile functions do. ProfileScanner splits the bytes into
 * header and key lines as views, without copying. On top of it there are two routes: ProfileFile
 * copies all lines for repeated lookups, while scanString stops at the first answer. Both search
 * only the first section of a name and share stringAnswer for defaults and truncation, so a rule
 * changed in one lookup must be changed in the other.
 */
#include "profile.h"

#include <cstring>

#include "safefile.h"

namespace vantelle::profile {

namespace {

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A NUL ends a name or value: what follows it is never seen by a lookup.
QByteArrayView cutAtNul(QByteArrayView text)
{
    const qsizetype nul = text.indexOf('\0');
    return nul < 0 ? text : text.first(nul);
}

QByteArrayView unquoted(QByteArrayView value)
{
    // Only one matching outer pair is removed, and the size check keeps a lone quote from counting
    // as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

QByteArray toBytes(QByteArrayView text)
{
    return QByteArray(text.data(), text.size());
}

} // namespace

QByteArrayView lookupName(QByteArrayView name)
{
    // Wanted names are cut and trimmed here because sameName compares sizes and bytes exactly,
    // apart from ASCII case.
    return trimmed(cutAtNul(name));
}

QByteArrayView trimmed(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isProfileSpace(text[begin]))
        ++begin;
    while (end > begin && isProfileSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

qsizetype ProfileScanner::nextOf(char c, qsizetype &cached) const
{
    // Searched again only once passed, so each byte is looked at once per kind of end.
    if (cached < m_pos) {
        const void *hit = std::memchr(m_bytes.data() + m_pos, c, size_t(m_bytes.size() - m_pos));
        // When no such character is left, the size is cached; next then uses the other line end or
        // takes the rest as the last line.
        cached = hit ? static_cast<const char *>(hit) - m_bytes.data() : m_bytes.size();
    }
    return cached;
}

bool ProfileScanner::next(ProfileLine &line)
{
    const char *const data = m_bytes.data();
    const qsizetype n = m_bytes.size();
    while (m_pos < n) {
        const qsizetype end = qMin(nextOf('\r', m_nextCr), nextOf('\n', m_nextLf));
        // The view points into the scanned bytes, so they must outlive every line handed out.
        const QByteArrayView text = trimmed(m_bytes.sliced(m_pos, end - m_pos));
        m_pos = end;
        // Takes a whole run of line ends at once, so CR LF does not produce an empty line in
        // between.
        while (m_pos < n && isLineEnd(data[m_pos]))
            ++m_pos;
        if (text.isEmpty())
            continue;
        // The last ']' closes the header: [a]b] is named a]b, and text after it is dropped.
        // Without a ']' the line is read as a key.
        const qsizetype close = text.front() == '[' ? text.lastIndexOf(']') : -1;
        if (close > 0) {
            line = { ProfileLine::Header, cutAtNul(trimmed(text.sliced(1, close - 1))), {}, false };
            return true;
        }
        // The first '=' splits the line, so a=b=c has the name a and the value b=c.
        const qsizetype equals = text.indexOf('=');
        if (equals < 0) {
            line = { ProfileLine::Key, cutAtNul(text), {}, false };
        } else {
            // Quotes come off before the NUL cut; the other way round, a NUL inside the quotes
            // would remove the closing one and leave the opening one in the value.
            line = { ProfileLine::Key, cutAtNul(trimmed(text.first(equals))),
                cutAtNul(unquoted(trimmed(text.sliced(equals + 1)))), true };
        }
        return true;
    }
    return false;
}

ProfileFile ProfileFile::parse(QByteArrayView bytes)
{
    ProfileFile file;
    // Set again after each push_back, which may move the sections already stored.
    Section *current = nullptr; // lines before the first header are unreachable
    ProfileScanner scanner(bytes);
    ProfileLine line;
    while (scanner.next(line)) {
        if (line.kind == ProfileLine::Header) {
            // Names and values are copied, so the result does not depend on the input bytes.
            // Repeated sections and keys are kept, but lookups return the first.
            file.m_sections.push_back(Section { toBytes(line.name), {} });
            current = &file.m_sections.back();
        } else if (current) {
            current->entries.push_back(
                Entry { toBytes(line.name), toBytes(line.value), line.hasValue });
        }
    }
    return file;
}

ProfileFile ProfileFile::load(const QString &path)
{
    return parse(safefile::readDataFile(path, safefile::MaxIndexFileBytes).bytes);
}

const ProfileFile::Section *ProfileFile::section(QByteArrayView name) const
{
    const QByteArrayView wanted = lookupName(name);
    for (const Section &s : m_sections) {
        if (sameName(s.name, wanted))
            return &s;
    }
    return nullptr;
}

const ProfileFile::Entry *ProfileFile::entry(QByteArrayView sectionName, QByteArrayView key) const
{
    // A key that stands only in a second section of the same name is not found.
    const Section *s = section(sectionName);
    if (!s)
        return nullptr;
    const QByteArrayView wanted = lookupName(key);
    for (const Entry &e : s->entries) {
        if (sameName(e.key, wanted))
            return &e;
    }
    return nullptr;
}

namespace {

// GetPrivateProfileStringA's answer from the entry found, if any.
QByteArray stringAnswer(
    bool found, bool hasValue, QByteArrayView value, QByteArrayView defaultValue, int bufferSize)
{
    // Also keeps the length computed at the end from going negative.
    if (bufferSize <= 0)
        return {};
    QByteArrayView result;
    // A key written as "key=" answers with an empty string, while a bare "key" gets the default.
    if (found && hasValue) {
        result = value;
    } else {
        result = cutAtNul(defaultValue);
        // Only the default loses its trailing spaces here; a found value was already trimmed by
        // the scanner, and spaces inside its quotes stay.
        while (!result.isEmpty() && result.back() == ' ')
            result.chop(1);
    }
    // One byte is reserved for the terminator, so a buffer of 5 returns at most 4 bytes. The cut
    // counts bytes and may split a double-byte character.
    return toBytes(result.first(qMin(result.size(), qsizetype(bufferSize - 1))));
}

} // namespace

QByteArray getString(const ProfileFile &file, QByteArrayView section, QByteArrayView key,
    QByteArrayView defaultValue, int bufferSize)
{
    const ProfileFile::Entry *e = file.entry(section, key);
    return e ? stringAnswer(true, e->hasValue, e->value, defaultValue, bufferSize)
             : stringAnswer(false, false, {}, defaultValue, bufferSize);
}

QByteArray scanString(QByteArrayView bytes, QByteArrayView section, QByteArrayView key,
    QByteArrayView defaultValue, int bufferSize)
{
    // Gives the same answer as getString on a parsed file, but without storing the lines it
    // passes.
    const QByteArrayView wantedSection = lookupName(section);
    const QByteArrayView wantedKey = lookupName(key);
    bool inSection = false; // within the first section of that name
    ProfileScanner scanner(bytes);
    ProfileLine line;
    while (scanner.next(line)) {
        if (line.kind == ProfileLine::Header) {
            if (inSection)
                break; // the first section of that name has no such key
            inSection = sameName(line.name, wantedSection);
        } else if (inSection && sameName(line.name, wantedKey)) {
            // The first matching key decides, even when it has no '=' and so yields the default.
            return stringAnswer(true, line.hasValue, line.value, defaultValue, bufferSize);
        }
    }
    return stringAnswer(false, false, {}, defaultValue, bufferSize);
}

QByteArray getPrivateProfileString(QByteArrayView section, QByteArrayView key,
    QByteArrayView defaultValue, int bufferSize, const QString &path)
{
    const QByteArray bytes = safefile::readDataFile(path, safefile::MaxIndexFileBytes).bytes;
    return scanString(bytes, section, key, defaultValue, bufferSize);
}

std::uint32_t profileIntFromText(QByteArrayView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // The unsigned cast keeps bytes from 0x80 up, which are negative where char is signed, from
    // being skipped as blanks.
    while (i < n && static_cast<unsigned char>(text[i]) <= 0x20)
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t base = 10;
    // The prefix is read after the sign, so -0x10 gives -16 as a signed number. Only lower-case
    // prefixes count: 0X10 stops at the X and gives 0.
    if (i + 1 < n && text[i] == '0') {
        switch (text[i + 1]) {
        case 'x':
            base = 16;
            break;
        case 'o':
            base = 8;
            break;
        case 'b':
            base = 2;
            break;
        default:
            break;
        }
        if (base != 10)
            i += 2;
    }
    std::uint32_t value = 0; // wraps modulo 2^32 on purpose
    for (; i < n; ++i) {
        const char c = text[i];
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = std::uint32_t(c - '0');
        else if (c >= 'a' && c <= 'z')
            digit = std::uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'Z')
            digit = std::uint32_t(c - 'A' + 10);
        else
            break;
        // Letters stand for 10 to 35, so the base decides where the number ends: 12ab is 12 in
        // base 10, and 0x1f is 1 * 16 + 15 = 31.
        if (digit >= base)
            break;
        // For example, 4294967297 wraps to 1.
        value = value * base + digit;
    }
    // Negation is done unsigned as well: -1 returns 4294967295, which callers cast back to a
    // signed type.
    return negative ? 0u - value : value;
}

std::uint32_t getInt(
    const ProfileFile &file, QByteArrayView section, QByteArrayView key, std::int32_t defaultValue)
{
    const ProfileFile::Entry *e = file.entry(section, key);
    // An empty value gives the default, but text without leading digits, such as abc, gives 0.
    if (!e || !e->hasValue || e->value.isEmpty())
        return std::uint32_t(defaultValue);
    return profileIntFromText(e->value);
}

std::uint32_t getPrivateProfileInt(
    QByteArrayView section, QByteArrayView key, std::int32_t defaultValue, const QString &path)
{
    // Reads and parses the whole file on each call; for several keys, load a ProfileFile once and
    // use getInt.
    return getInt(ProfileFile::load(path), section, key, defaultValue);
}

} // namespace vantelle::profile
