#pragma once

#include <QFont>
#include <QStringList>

namespace vantelle::skingen {

// Latin text in DejaVu Sans; Chinese falls back to AR PL UMing TW, both shipped here.
inline QFont uiFont(int pixelSize, bool bold = false)
{
    QFont font;
    font.setFamilies({ QStringLiteral("DejaVu Sans"), QStringLiteral("AR PL UMing TW") });
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

inline QFont serifFont(int pixelSize, bool bold = false)
{
    QFont font = uiFont(pixelSize, bold);
    font.setFamilies({ QStringLiteral("DejaVu Serif"), QStringLiteral("AR PL UMing TW") });
    return font;
}

} // namespace vantelle::skingen
