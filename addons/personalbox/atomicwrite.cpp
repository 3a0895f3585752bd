#include "atomicwrite.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace vantelle::personalbox {

QString writeFileAtomically(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
    // Writing through a temporary file is the whole point; never fall back to in place.
    file.setDirectWriteFallback(false);
    if (file.open(QIODevice::WriteOnly)
        && file.write(bytes.data(), bytes.size()) == bytes.size() && file.commit())
        return {};
    const QString reason = file.errorString();
    file.cancelWriting();
    return u"無法寫入「%1」：%2"_s.arg(QDir::toNativeSeparators(path), reason);
}

} // namespace vantelle::personalbox
