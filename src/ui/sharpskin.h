#pragma once

#include <QIcon>

class QWidget;

namespace vantelle::ui {

// On a screen that scales (1.25, 1.5, 2 ...), gives the window's skin pictures, glyphs and
// menu icons from the skin's @2x images, so that they stay sharp.
void useSharpSkin(QWidget *window);

// A skin picture as an icon, from its @2x image where the screens scale.
QIcon sharpSkinIcon(const QString &path);

} // namespace vantelle::ui
