#include "atomicwrite.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace vantelle::personalbox {

namespace {

QString failure(const QString &path, const QString &reason)
{
    return u"無法寫入「%1」：%2"_s.arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QString writeFileAtomically(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
    // Writing through a temporary file is the whole point; never fall back to in place.
    file.setDirectWriteFallback(false);
    // Unbuffered: with Qt's buffer, a short write at the final flush (disk full) goes
    // unnoticed and commit() renames the cut file into place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(path, file.errorString());
    const qint64 written = file.write(bytes.data(), bytes.size());
    if (written != bytes.size()) {
        const QString reason
            = written < 0 ? file.errorString() : u"檔案沒有完整寫入，磁碟可能已滿。"_s;
        file.cancelWriting();
        return failure(path, reason);
    }
    if (!file.commit())
        return failure(path, file.errorString());
    return {};
}

} // namespace vantelle::personalbox
