#pragma once

#include <QString>

#include "popupsettings.h"

namespace vantelle::wizards {

// The page fragment of a pop-up window: meta, style, markup, script; LF line ends.
QString popupCode(const PopupSettings &settings);

} // namespace vantelle::wizards
