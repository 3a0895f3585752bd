#pragma once

class QWidget;

namespace vantelle::platform {

// Gives the keyboard back to the window that opened a modal window, once that has closed.
// A window manager does this by itself; without one the X server leaves the focus on the
// root window, and the main window's accelerators do nothing until a click.
void giveFocusBack(QWidget *owner);

} // namespace vantelle::platform
