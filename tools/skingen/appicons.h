#pragma once

#include <QString>

namespace vantelle::skingen {

// The application icon for the desktop: <dir>/<size>x<size>/apps/<name>.png for the hicolor
// sizes and <dir>/scalable/apps/<name>.svg, all from the program's own mark. Returns an
// error message, empty on success.
QString writeAppIcons(const QString &dir, const QString &name);

} // namespace vantelle::skingen
