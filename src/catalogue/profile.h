#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

namespace vantelle::profile {

// One header or key line as the profile functions see it; views into the scanned bytes.
struct ProfileLine
{
    enum Kind { Header, Key };
    Kind kind = Key;
    QByteArrayView name; // section name or key: trimmed, cut at a NUL
    QByteArrayView value; // Key only: trimmed, one outer pair of quotes removed, cut at a NUL
    bool hasValue = false; // Key only: the line holds a '='
};

// Walks the lines of an INI file in order, skipping blank ones. Key lines before the
// first header are reported too; they belong to no reachable section.
class ProfileScanner
{
public:
    explicit ProfileScanner(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }
    bool next(ProfileLine &line);

private:
    qsizetype nextOf(char c, qsizetype &cached) const;

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    qsizetype m_nextCr = -1; // where the next CR and LF stand, found once each
    qsizetype m_nextLf = -1;
};

// An INI file parsed once, looked up by the rules of the Windows profile functions:
// names match without regard to ASCII case, the first section and the first key win,
// values are bytes exactly as stored (no code page conversion).
class ProfileFile
{
public:
    ProfileFile() = default;
    static ProfileFile parse(QByteArrayView bytes);
    static ProfileFile load(const QString &path); // a missing or unreadable file is empty

    struct Entry
    {
        QByteArray key;
        QByteArray value;
        bool hasValue = false; // a line without '=' is a key without a value
    };
    struct Section
    {
        QByteArray name;
        std::vector<Entry> entries;
    };

    // The first section of that name (the name asked for is trimmed), or nullptr.
    const Section *section(QByteArrayView name) const;
    // The first entry of that key in that section, or nullptr.
    const Entry *entry(QByteArrayView section, QByteArrayView key) const;
    const std::vector<Section> &sections() const { return m_sections; }

private:
    std::vector<Section> m_sections;
};

// GetPrivateProfileStringA: at most bufferSize - 1 bytes of the value, or the default
// (with trailing spaces dropped) when file, section, key or value is missing.
QByteArray getString(const ProfileFile &file, QByteArrayView section, QByteArrayView key,
    QByteArrayView defaultValue, int bufferSize);
// The same answer from the file's bytes in one pass that stops at the key, without a table
// of the whole file: building one cost 5 ms a read in an index of 10,000 effects, and
// every selection reads anew. getPrivateProfileString reads the file and calls this.
QByteArray scanString(QByteArrayView bytes, QByteArrayView section, QByteArrayView key,
    QByteArrayView defaultValue, int bufferSize);
QByteArray getPrivateProfileString(QByteArrayView section, QByteArrayView key,
    QByteArrayView defaultValue, int bufferSize, const QString &path);

// GetPrivateProfileIntA: the value converted with its base prefixes and 32-bit wrap-around.
std::uint32_t getInt(
    const ProfileFile &file, QByteArrayView section, QByteArrayView key, std::int32_t defaultValue);
std::uint32_t getPrivateProfileInt(
    QByteArrayView section, QByteArrayView key, std::int32_t defaultValue, const QString &path);

// The integer conversion alone, exposed for tests.
std::uint32_t profileIntFromText(QByteArrayView text);

// Section and key names compare like this: ASCII letters without regard to case, every
// other byte (Big5 included) exactly. Neither side is trimmed here.
bool sameName(QByteArrayView a, QByteArrayView b);

// The profile functions' whitespace: 0x09-0x0D, 0x1A and 0x20.
constexpr bool isProfileSpace(char c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == 0x20;
}
QByteArrayView trimmed(QByteArrayView text);
// A name as a lookup uses it: cut at a NUL, then trimmed.
QByteArrayView lookupName(QByteArrayView name);

} // namespace vantelle::profile
