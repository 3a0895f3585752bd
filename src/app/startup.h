#pragma once

class QWidget;

namespace vantelle::platform {
class Seam;
}

namespace vantelle::app {

class Application;

// What start-up sets before the first window exists: names and title, the icon, the
// desktop entry's name, the font substitutes, Qt's own texts in Chinese, and the seam for
// the exception display. The program and its start-up benchmarks share it, so that what
// is measured is what runs.
void configureApplication(Application &app, platform::Seam &seam);

// Shows the main window and gives it the keyboard, also where no window manager does
// (menu accelerators need it).
void showMainWindow(QWidget &window);

} // namespace vantelle::app
