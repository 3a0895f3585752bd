/*
 * Declares the About dialog, which refers to the seam and the main window without owning them, and
 * the global pointer to its current instance.
 */
#pragma once

#include <QDialog>

#include <memory>

#include "platform/seam.h"
#include "windowdrag.h"

namespace Ui {
// Only declared here, so the destructor must be defined where the generated class is complete.
class Form_About;
}

namespace vantelle::ui {

// The About window: borderless, dragged by its title bitmap, shown modally.
class TForm_About final : public QDialog
{
    Q_OBJECT

public:
    TForm_About(platform::Seam &seam, QWidget *mainWindow);
    ~TForm_About() override;

    const WindowDrag &drag() const { return m_drag; }

    void SpeedButton_OKClick();
    void Image_CloseClick();
    void Image_OrvexClick();

    int exec() override;

private:
    std::unique_ptr<Ui::Form_About> m_ui;
    platform::Seam &m_seam;
    QWidget *m_mainWindow;
    WindowDrag m_drag;
    bool m_placed = false;
};

extern TForm_About *Form_About;

} // namespace vantelle::ui
