/*
 * Hands the bytes to safefile::replaceFile and wraps a non-empty reason in a message that names
 * the path in native form.
 */
#include "atomicwrite.h"

#include <QDir>

#include "catalogue/safefile.h"

using namespace Qt::Literals::StringLiterals;

namespace vantelle::personalbox {

QString writeFileAtomically(const QString &path, QByteArrayView bytes)
{
    const QString reason = safefile::replaceFile(path, bytes);
    if (reason.isEmpty())
        return {};
    return u"無法寫入「%1」：%2"_s.arg(QDir::toNativeSeparators(path), reason);
}

} // namespace vantelle::personalbox
