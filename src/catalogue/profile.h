#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

namespace vantelle::profile {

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

    const Section *section(QByteArrayView name) const;
    const Entry *entry(QByteArrayView section, QByteArrayView key) const;
    const std::vector<Section> &sections() const { return m_sections; }

private:
    std::vector<Section> m_sections;
};

// GetPrivateProfileStringA: at most bufferSize - 1 bytes of the value, or the default
// (with trailing spaces dropped) when file, section, key or value is missing.
QByteArray getString(const ProfileFile &file, QByteArrayView section, QByteArrayView key,
                     QByteArrayView defaultValue, int bufferSize);
QByteArray getPrivateProfileString(QByteArrayView section, QByteArrayView key,
                                   QByteArrayView defaultValue, int bufferSize,
                                   const QString &path);

// GetPrivateProfileIntA: the value converted with its base prefixes and 32-bit wrap-around.
std::uint32_t getInt(const ProfileFile &file, QByteArrayView section, QByteArrayView key,
                     std::int32_t defaultValue);
std::uint32_t getPrivateProfileInt(QByteArrayView section, QByteArrayView key,
                                   std::int32_t defaultValue, const QString &path);

// The integer conversion alone, exposed for tests.
std::uint32_t profileIntFromText(QByteArrayView text);

} // namespace vantelle::profile
