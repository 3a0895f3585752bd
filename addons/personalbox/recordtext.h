#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vantelle::personalbox {

// The host finds the fields of a record by searching its bytes for '|', so a name or a
// path may contain no byte 0x7C, not even as the second byte of a Big5 character.
enum class Unstorable {
    None,
    Control, // a control character would break the index file's line
    Bar, // '|' itself
    NotBig5, // Big5 cannot hold it
    BarInBig5, // its Big5 code ends in 0x7C (四, 育 ...)
    NoRoundTrip // the bytes would read back as other text
};

struct UnstorableText
{
    Unstorable kind = Unstorable::None;
    QString character; // the offending character, empty for NoRoundTrip
};

// The first reason why `text` cannot stand in a record as Big5 bytes.
UnstorableText findUnstorable(QStringView text);

// Why an effect name cannot be stored, in words for the user; empty when it can.
QString effectNameProblem(QStringView name);

// The same for the folder beside the executable, which every record's path starts with.
// Paths are stored as the file system's bytes (the host opens them with QFile::decodeName),
// so only '|' and control characters stand in the way.
QString folderProblem(const QString &folder);

// The longest a record may be: the host reads 399 bytes of it.
inline constexpr qsizetype MaxRecordBytes = 399;

// "名稱太長" with the room that is left for the name.
QString nameTooLongMessage(qsizetype roomForName);

// The record of an effect named `name` whose code is at `path` (both Big5 bytes). The kind
// flag and the fields between name and path (image list) of `previous` are kept when it is
// well-formed; otherwise the record is the plain "0|name|0|path|".
QByteArray buildRecord(QByteArrayView previous, QByteArrayView name, QByteArrayView path);

} // namespace vantelle::personalbox
