/*
 * Writes saved pages and copies the images they use. Both go through safefile::replaceFile(),
 * whose empty result means success. copyImages() handles each name on its own: a name or source it
 * cannot use is skipped or listed as failed, and the loop goes on to the next image.
 */
#include "pagefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "catalogue/big5.h"
#include "catalogue/filename.h"
#include "catalogue/safefile.h"
#include "folders/nocase.h"

namespace vantelle::output {

namespace {

// Compares device and inode, so two paths that reach one file through links count as the same. If
// either path cannot be examined, for instance a target not yet there, the answer is false.
bool sameFile(const QString &a, const QString &b)
{
    struct stat first = {};
    struct stat second = {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

} // namespace

QString writePageFile(const QString &path, const QByteArray &bytes)
{
    return safefile::replaceFile(path, bytes);
}

QString saveTarget(const QString &chosenName)
{
    // Only the last path part is searched for a dot: "/a.htm/page" has no extension and becomes
    // "/a.htm/page.htm".
    const QString fileName = QFileInfo(chosenName).fileName();
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : fileName.mid(dot);
    const bool page = extension.compare(QStringLiteral(".htm"), Qt::CaseInsensitive) == 0
        || extension.compare(QStringLiteral(".html"), Qt::CaseInsensitive) == 0;
    return page ? chosenName : chosenName + QStringLiteral(".htm");
}

QStringList copyImages(const QString &sourceFolder, const QList<QByteArray> &names,
    const QString &targetFolder, const QString &page)
{
    const QString pagePath = QFileInfo(page).absoluteFilePath();
    const QString sourceRoot = QFileInfo(sourceFolder).canonicalFilePath();
    QStringList failed;
    for (const QByteArray &name : names) {
        const QString fileName = big5::decode(name);
        // The name becomes part of a path, so it is checked before any file is touched. pagePath
        // is absolute because the target is compared in that form.
        if (!isPlainFileName(fileName) || QDir(targetFolder).absoluteFilePath(fileName) == pagePath)
            continue;
        // Images of a catalogue copied from Windows may differ in letter case.
        const QString source = findNoCase(sourceFolder, fileName);
        const QString target = QDir(targetFolder).filePath(fileName);
        // A link may point anywhere (an archive can ship images/a.gif -> ~/.ssh/id_rsa):
        // only one that stays inside the images folder is followed.
        const QFileInfo sourceInfo(source);
        if (sourceInfo.isSymLink()) {
            const QString resolved = sourceInfo.canonicalFilePath();
            if (resolved.isEmpty())
                continue; // dangling: like a missing image
            // The added '/' keeps a sibling such as "/x/images2/a.gif" from matching the root
            // "/x/images".
            if (sourceRoot.isEmpty() || !resolved.startsWith(sourceRoot + u'/')) {
                failed << fileName;
                continue;
            }
        }
        const safefile::ReadResult image
            = safefile::readDataFile(source, safefile::MaxImageFileBytes);
        if (image.status == safefile::ReadStatus::Missing
            || image.status == safefile::ReadStatus::NotRegular)
            continue;
        if (!image.ok()) {
            failed << fileName;
            continue;
        }
        if (sameFile(source, target))
            continue; // saved into the images folder itself: already in place
        if (!safefile::replaceFile(target, image.bytes).isEmpty())
            failed << fileName;
    }
    return failed;
}

} // namespace vantelle::output
