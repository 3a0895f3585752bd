#pragma once

#include <QString>

#include "noticesettings.h"

namespace vantelle::wizards {

// The address as it may stand in href: web, mail and phone links and relative ones;
// anything else (javascript:, data:...) gives an empty string.
QString safeLinkAddress(const QString &address);

// The page fragment of a notice bar: style, markup, script; LF line ends.
QString noticeCode(const NoticeSettings &settings);

} // namespace vantelle::wizards
