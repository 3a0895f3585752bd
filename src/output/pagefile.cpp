#include "pagefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

#include "catalogue/big5.h"
#include "catalogue/filename.h"
#include "folders/nocase.h"

namespace vantelle::output {

QString writePageFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Without a writable folder QSaveFile would fall back to writing in place.
    file.setDirectWriteFallback(false);
    // Unbuffered, so that a short write (disk full) shows in write()'s count: a buffered
    // QSaveFile commits a truncated file after a partial flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QString saveTarget(const QString &chosenName)
{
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
    namespace fs = std::filesystem;
    QStringList failed;
    for (const QByteArray &name : names) {
        const QString fileName = big5::decode(name);
        if (!isPlainFileName(fileName) || QDir(targetFolder).absoluteFilePath(fileName) == pagePath)
            continue;
        // Images of a catalogue copied from Windows may differ in letter case.
        const fs::path source = QFile::encodeName(findNoCase(sourceFolder, fileName)).toStdString();
        const fs::path target = QFile::encodeName(QDir(targetFolder).filePath(fileName)).toStdString();
        std::error_code error;
        if (!fs::is_regular_file(source, error))
            continue;
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
        if (error)
            failed << fileName;
    }
    return failed;
}

} // namespace vantelle::output
