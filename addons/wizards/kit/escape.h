#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

namespace vantelle::wizards {

// Text for HTML element content or a quoted attribute value: & < > " ' become
// references, control characters are dropped.
QString htmlText(QStringView text);

// Multi-line text for element content: each line escaped, lines joined with <br>.
QString htmlLines(QStringView text);

// A colour as CSS writes it, "#rrggbb"; an invalid colour gives the fallback.
QString cssColor(const QColor &color, const QColor &fallback = Qt::black);

// Black or white, whichever reads better on the given background.
QColor contrastingText(const QColor &background);

} // namespace vantelle::wizards
