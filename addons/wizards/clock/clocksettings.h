/*
 * Plain value type for the clock options, whose defaults fill a new form.
 */
#pragma once

#include <QColor>

namespace vantelle::wizards {

// ClockForm casts combo box indexes 0 to 2 to these values, so the order matters.
enum class ClockStyle { Plain, Digital, Card };

struct ClockSettings
{
    bool twelveHour = false;
    bool showSeconds = true;
    bool showDate = true;
    QColor textColor { 0xff, 0xff, 0xff };
    QColor background { 0x2f, 0x3b, 0x52 };
    int fontSize = 36; // pixels
    ClockStyle style = ClockStyle::Card;
};

} // namespace vantelle::wizards
