#pragma once

#include <QPalette>

class QWidget;

namespace vantelle::ui {

// The light colours the skin bitmaps were drawn for, complete (window, text, button,
// button text, base, highlight, the bevel shades and the disabled text), so that the
// skinned windows and their menus read the same under a dark or high-contrast theme.
// Dialogs are not skinned and keep the system's palette.
QPalette skinPalette();
void applySkinPalette(QWidget *widget);

} // namespace vantelle::ui
