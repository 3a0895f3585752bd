#pragma once

#include <QString>

namespace vantelle {

// Creates `folder` with its parents. Returns empty on success (also when it is there
// already), otherwise a message for the user that names the folder and the reason:
// permission, a file in the way, a full disk, a read-only disk.
QString makeFolder(const QString &folder);

} // namespace vantelle
