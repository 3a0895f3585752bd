#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vantelle::safefile {

// No index, code file or image of an effect comes near these; anything bigger is damage
// (a disk image copied by mistake, a link to a device or to a /proc file).
inline constexpr qint64 MaxIndexFileBytes = 64 * 1024 * 1024;
inline constexpr qint64 MaxCodeFileBytes = 64 * 1024 * 1024;
inline constexpr qint64 MaxImageFileBytes = 64 * 1024 * 1024;

enum class ReadStatus {
    Ok,
    Missing, // nothing at the path, or a dangling link
    NotRegular, // a folder, FIFO, device or socket
    TooLarge, // more than the cap
    Unreadable, // permissions, a link loop, an I/O error
};

struct ReadResult
{
    QByteArray bytes;
    ReadStatus status = ReadStatus::Missing;
    QString reason; // the system's words, for a message

    bool ok() const { return status == ReadStatus::Ok; }
};

// Reads a data file whole. Links are followed, but only a regular file is opened, and
// without blocking (a FIFO never holds up the program); the type is checked again on the
// open descriptor. At most cap + 1 bytes are read, whatever size the file reports
// (/proc files report 0), so a longer file is TooLarge without exhausting memory.
ReadResult readDataFile(const QString &path, qint64 cap);

// Replaces the directory entry `path` with a new regular file holding `bytes`: written to
// a temporary "name.XXXXXX" beside it, flushed, then renamed over it. A failure leaves
// the old entry as it was. A symbolic link at `path` is replaced by the file, never
// written through; an existing regular file's permissions carry over. Returns the reason
// on failure, empty on success.
QString replaceFile(const QString &path, QByteArrayView bytes);

// True when `name` is what replaceFile() names its temporary for `base`: base + '.' + six
// letters or digits.
bool isTemporaryOf(QStringView name, QStringView base);

} // namespace vantelle::safefile
