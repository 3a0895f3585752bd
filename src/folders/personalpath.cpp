/*
 * Translates between the path field of a personal record and a file on this machine. For Windows
 * and absolute paths resolvePersonalPath() tries the path as written, then falls back on
 * inPersonalFolder(), which looks for the bare file name under personal/; when that fails too, the
 * written path comes back unchanged. personalRecordPath() goes the other way.
 */
#include "personalpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "nocase.h"

namespace vantelle {

namespace {

bool isWindowsPath(const QString &path)
{
    // isLetter() accepts letters of other scripts too, so the 0x80 bound limits drives to A-Z and
    // a-z.
    const bool drive
        = path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 0x80;
    return drive || path.contains(u'\\');
}

bool opens(const QString &path)
{
    return QFileInfo(path).isFile();
}

QString inPersonalFolder(const ExeDir &userData, QStringView fileName)
{
    // A path ending in a separator leaves no name, and the dot names stand for folders.
    if (fileName.isEmpty() || fileName == u"." || fileName == u"..")
        return {};
    const QString path
        = findNoCase(userData.path(), QString(QStringLiteral("personal/") + fileName));
    return opens(path) ? path : QString();
}

} // namespace

QString resolvePersonalPath(const ExeDir &userData, QByteArrayView recordPath)
{
    if (recordPath.isEmpty())
        return {};
    const QString written = QFile::decodeName(recordPath.toByteArray());
    if (isWindowsPath(written)) {
        // A backslash is an ordinary character in a Unix file name, so a file spelled exactly like
        // this wins.
        if (opens(written))
            return written;
        const qsizetype cut = qMax(written.lastIndexOf(u'\\'), written.lastIndexOf(u'/'));
        const QString found = inPersonalFolder(userData, QStringView(written).mid(cut + 1));
        return found.isEmpty() ? written : found;
    }
    if (QDir::isAbsolutePath(written)) {
        if (opens(written))
            return written;
        const QString inCase = findFileNoCase(written);
        if (opens(inCase))
            return inCase;
        // Written by the box into its personal/ folder before the folder moved.
        const QFileInfo info(written);
        if (info.absoluteDir().dirName().compare(u"personal", Qt::CaseInsensitive) == 0) {
            const QString found = inPersonalFolder(userData, info.fileName());
            if (!found.isEmpty())
                return found;
        }
        return written;
    }
    return findNoCase(userData.path(), written);
}

QByteArray personalRecordPath(const ExeDir &userData, const QString &file)
{
    const QString root = QDir::cleanPath(userData.path());
    const QString path = QDir::cleanPath(file);
    // The added '/' keeps /data2/a.htm from counting as inside /data, while /data/personal/001.htm
    // becomes personal/001.htm.
    if (path.startsWith(root + u'/'))
        return QFile::encodeName(path.mid(root.size() + 1));
    return QFile::encodeName(path);
}

} // namespace vantelle
