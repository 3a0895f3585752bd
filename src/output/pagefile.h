#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vantelle::output {

// Replaces `path` with `bytes` atomically: a failed write leaves the old file as it was,
// and a symbolic link at `path` is replaced, never written through. Returns an empty
// string on success, otherwise the reason.
QString writePageFile(const QString &path, const QByteArray &bytes);

// The file a chosen save name is written to: the name itself when its extension is ".htm"
// or ".html" in any letter case, otherwise the name with ".htm" appended.
QString saveTarget(const QString &chosenName);

// Copies the named images from `sourceFolder` into `targetFolder`, each through a
// temporary file renamed over the entry of the same name (a link there is replaced).
// Missing sources, sources that are no regular file, names that are not plain file names,
// an image that would replace `page` itself and an image that already is the target file
// (saving into the images folder) are skipped. A source that is a link leading out of
// `sourceFolder` is not copied. Returns the names that exist but were not copied.
QStringList copyImages(const QString &sourceFolder, const QList<QByteArray> &names,
    const QString &targetFolder, const QString &page);

} // namespace vantelle::output
