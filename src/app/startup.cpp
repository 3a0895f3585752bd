#include "startup.h"

#include <QIcon>
#include <QUrl>
#include <QWidget>

#include "application.h"
#include "help/helpviewer.h"
#include "platform/seam.h"
#include "ui/form_main.h"

namespace vantelle::app {

void configureApplication(Application &app, platform::Seam &seam)
{
    app.setSeam(&seam);
    QApplication::setApplicationName(QStringLiteral("Vantelle"));
    QApplication::setApplicationDisplayName(ui::programTitle());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/skin/app_icon.png")));
    substituteFonts();
    app.installTranslations();
    // Web links in the manual open like the program's own links.
    help::setExternalLinkHandler(
        [&seam](const QUrl &url) { seam.openUrl(nullptr, url, platform::ShowCommand::Maximized); });
}

void showMainWindow(QWidget &window)
{
    window.show();
    window.activateWindow();
}

} // namespace vantelle::app
