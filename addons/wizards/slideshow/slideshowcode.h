#pragma once

#include <QString>

#include "slideshowsettings.h"

namespace vantelle::wizards {

// The page fragment of a slideshow: meta, style, markup, script; LF line ends.
QString slideshowCode(const SlideshowSettings &settings);

} // namespace vantelle::wizards
