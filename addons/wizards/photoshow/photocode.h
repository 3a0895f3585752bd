#pragma once

#include <QString>

#include "photosettings.h"

namespace vantelle::wizards {

// A picture file as a data URI, or an empty string with *error set when it is not a
// PNG, JPEG, GIF, WebP or SVG picture or cannot be read.
QString photoDataUri(const QString &path, qint64 *bytes, QString *error);

// The page fragment of the slideshow: style, markup, script; LF line ends.
QString photoShowCode(const PhotoShowSettings &settings);

} // namespace vantelle::wizards
