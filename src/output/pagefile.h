#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vantelle::output {

// Replaces `path` with `bytes` atomically: a failed write leaves the old file as it was.
// Returns an empty string on success, otherwise the reason.
QString writePageFile(const QString &path, const QByteArray &bytes);

// The file a chosen save name is written to: the name itself when its extension is ".htm"
// or ".html" in any letter case, otherwise the name with ".htm" appended.
QString saveTarget(const QString &chosenName);

// Copies the named images from `sourceFolder` into `targetFolder`, replacing files of the
// same name. Missing sources, names that are not plain file names and an image that
// would replace `page` itself are skipped. Returns the names that exist but could not be
// copied.
QStringList copyImages(const QString &sourceFolder, const QList<QByteArray> &names,
                       const QString &targetFolder, const QString &page);

} // namespace vantelle::output
