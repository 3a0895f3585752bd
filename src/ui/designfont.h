#pragma once

#include <QFont>

namespace vantelle::ui {

// The windows' face, 細明體, at a height in pixels. The installed Ming face is named first:
// asked for 細明體 alone, fontconfig first looked for fallbacks of a family it does not
// have (a tenth of start-up) before the substitution set at start-up applied.
inline QFont mingFont(int pixels)
{
    QFont font;
    font.setFamilies({ QStringLiteral("AR PL UMing TW"), QStringLiteral("細明體") });
    font.setPixelSize(pixels);
    return font;
}

} // namespace vantelle::ui
