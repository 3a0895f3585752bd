#include "startup.h"

#include <QWidget>

#include "application.h"
#include "platform/seam.h"
#include "ui/form_main.h"
#include "ui/skinpictures.h"

namespace vantelle::app {

void configureApplication(Application &app, platform::Seam &seam)
{
    app.setSeam(&seam);
    QApplication::setApplicationName(QStringLiteral("Vantelle"));
    // No display name: the X11 and Wayland plug-ins would append it to every caption
    // ("警告 — Vantellev3.6"), and the captions are the program's own texts.
    QApplication::setWindowIcon(ui::applicationIcon());
    // The desktop entry's name: Wayland's app id, the menu entry the window belongs to.
    QGuiApplication::setDesktopFileName(QStringLiteral(VANTELLE_APP_ID));
    substituteFonts();
    app.installTranslations();
}

void showMainWindow(QWidget &window)
{
    window.show();
    window.activateWindow();
}

} // namespace vantelle::app
