#pragma once

#include <QByteArrayView>
#include <QString>

namespace vantelle::personalbox {

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so that a
// crash or a full disk leaves either the old file or the new one, never a part of it. A
// symbolic link at `path` is replaced, never written through.
// Returns the reason for the user when it fails (empty on success).
QString writeFileAtomically(const QString &path, QByteArrayView bytes);

} // namespace vantelle::personalbox
