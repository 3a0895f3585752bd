#pragma once

#include <QByteArrayView>
#include <QString>

#include "catalogue/exedir.h"

namespace vantelle {

// The file a personal record's path field (file system bytes) names.
//  - relative ("personal/001.htm"): under the user data root, whatever the working folder;
//  - absolute: as it stands;
//  - written on Windows ("D:\web\personal\001.htm"), or absolute into a personal/ folder that
//    has moved: when it cannot be opened as it stands, the file of the same name in the
//    personal code folder.
// Letter case is matched as for catalogues copied from Windows. Empty for an empty field.
QString resolvePersonalPath(const ExeDir &userData, QByteArrayView recordPath);

// The path field the box writes for a code file in the user data root: relative to it.
QByteArray personalRecordPath(const ExeDir &userData, const QString &file);

} // namespace vantelle
