#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vantelle::profile {

// getPrivateProfileString for the catalogue's index files, answered from the bytes last
// read while the file's size, modification time (in nanoseconds), inode and device are
// unchanged; the keys of a read are indexed once, so a lookup does not scan the file.
// An edit is seen at the next call. A file changed within the last moments of its read is
// read again next time, as file times are only as fine as the kernel's clock tick.
QByteArray cachedProfileString(QByteArrayView section, QByteArrayView key,
    QByteArrayView defaultValue, int bufferSize, const QString &path);

// Forgets every file read (tests).
void clearProfileCache();

} // namespace vantelle::profile
