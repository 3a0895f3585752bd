/*
 * Looks for a library among this process's memory mappings. isLibraryMapped takes the canonical
 * path, reads the map whole and compares it with the path that pathField cuts from each line,
 * stopping at the first match.
 */
#include "mappedlibrary.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

namespace vantelle::plugins {

namespace {

// The path field of one maps line: after address, permissions, offset, device and inode.
QByteArrayView pathField(QByteArrayView line)
{
    qsizetype pos = 0;
    for (int field = 0; field < 5; ++field) {
        while (pos < line.size() && line[pos] == ' ')
            ++pos;
        while (pos < line.size() && line[pos] != ' ')
            ++pos;
    }
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    // The rest of the line is taken as one piece, so a path may contain spaces; a mapping without
    // a name gives an empty path.
    QByteArrayView path = line.sliced(pos);
    if (path.endsWith(" (deleted)"))
        path.chop(10);
    return path;
}

} // namespace

std::optional<bool> isLibraryMapped(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QFileInfo info(path);
    // The canonical path is empty once the file no longer exists, and the absolute path then takes
    // its place.
    const QString canonical = info.canonicalFilePath();
    const QByteArray wanted
        = QFile::encodeName(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
    const QByteArray all = maps.readAll();
    for (QByteArrayView rest(all); !rest.isEmpty();) {
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (pathField(line) == wanted)
            return true;
    }
    return false;
}

} // namespace vantelle::plugins
