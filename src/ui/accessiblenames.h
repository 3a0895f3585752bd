#pragma once

class QWidget;

namespace vantelle::ui {

// Names and roles for screen readers, in the windows' own language: the picture-less hot
// spots on the title bitmaps become buttons that can be pressed, and controls that show no
// caption of their own get one from their hint or their purpose. Hints stay as they are.
void setMainWindowAccessibility(QWidget *mainWindow);
void setAboutWindowAccessibility(QWidget *aboutWindow);

} // namespace vantelle::ui
