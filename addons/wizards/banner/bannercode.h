#pragma once

#include <QString>

#include "bannersettings.h"

namespace vantelle::wizards {

// The page fragment of a banner: meta, style, markup, script; LF line ends.
QString bannerCode(const BannerSettings &settings);

} // namespace vantelle::wizards
