#pragma once

#include <QString>
#include <QStringView>

namespace vantelle::wizards {

// Text as a single-quoted JavaScript string literal, quotes included, safe inside a
// <script> element: quotes, backslashes, '<' (no "</script>" or "<!--"), line breaks and
// control characters are escaped, and so is every character Big5 cannot hold, so the
// literal survives the Big5 conversion unchanged.
QString jsString(QStringView text);

} // namespace vantelle::wizards
