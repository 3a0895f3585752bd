#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace vantelle::personalbox {

// The personal index file's bytes with the [Personal] section's "Number" and effect keys
// replaced by `records` (effect n is records[n - 1]), written right under the section's
// header. Every other section, key and line stays as it was; line ends become CR LF. The
// section is the one the host reads, the first of that name; it is appended when missing.
QByteArray rewritePersonalIndex(QByteArrayView original, const QList<QByteArray> &records);

// A value written so that the profile reader hands it back unchanged: quoted when its
// ends are spaces or a pair of quotes, which the reader would strip.
QByteArray storedValue(QByteArrayView value);

} // namespace vantelle::personalbox
