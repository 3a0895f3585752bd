#pragma once

#include <QString>

#include "clocksettings.h"

namespace vantelle::wizards {

// The page fragment of a clock: meta, style, markup, script; LF line ends.
QString clockCode(const ClockSettings &settings);

} // namespace vantelle::wizards
