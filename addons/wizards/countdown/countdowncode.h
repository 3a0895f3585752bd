#pragma once

#include <QString>

#include "countdownsettings.h"

namespace vantelle::wizards {

// The page fragment of a countdown: style, markup, script; LF line ends.
QString countdownCode(const CountdownSettings &settings);

} // namespace vantelle::wizards
