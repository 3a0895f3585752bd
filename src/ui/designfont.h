#pragma once

#include <QFont>
#include <QFontDatabase>

namespace vantelle::ui {

// The windows' face, 細明體, at a height in pixels. The installed Ming face is named when
// there is one: asked for 細明體, fontconfig first looked for a family it does not have (a
// tenth of start-up) before the substitution set at start-up applied. One family only: a
// second one makes Qt sort fontconfig's whole fallback list for every size it loads.
// Looked up in the installed families as they are: hasFamily() would first run the name
// through all of fontconfig's substitution rules, a tenth of building the main window.
inline QFont mingFont(int pixels)
{
    static const QString family = [] {
        const QString installed = QStringLiteral("AR PL UMing TW");
        return QFontDatabase::families().contains(installed, Qt::CaseInsensitive)
            ? installed
            : QStringLiteral("細明體");
    }();
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

} // namespace vantelle::ui
