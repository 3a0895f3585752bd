#pragma once

#include <QFont>

namespace vantelle::ui {

// The windows' face, 細明體, at a height in pixels (substituted at start-up where missing).
inline QFont mingFont(int pixels)
{
    QFont font(QStringLiteral("細明體"));
    font.setPixelSize(pixels);
    return font;
}

} // namespace vantelle::ui
