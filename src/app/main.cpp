#include <exception>

#include "application.h"
#include "folders/folders.h"
#include "help/helpviewer.h"
#include "platform/qtseam.h"
#include "ui/about.h"
#include "ui/form_main.h"

int main(int argc, char *argv[])
{
    vantelle::app::Application app(argc, argv);
    vantelle::platform::QtSeam seam;
    app.setSeam(&seam);
    try {
        QApplication::setApplicationName(QStringLiteral("Vantelle"));
        QApplication::setApplicationDisplayName(QStringLiteral("Vantellev3.6"));
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/skin/app_icon.png")));
        // The desktop entry's name: Wayland's app id, the menu entry the window belongs to.
        QGuiApplication::setDesktopFileName(QStringLiteral(VANTELLE_APP_ID));
        vantelle::app::substituteFonts();
        app.installTranslations();
        // Web links in the manual open like the program's own links.
        vantelle::help::setExternalLinkHandler([&seam](const QUrl &url) {
            seam.openUrl(nullptr, url, vantelle::platform::ShowCommand::Maximized);
        });

        const vantelle::Folders folders = vantelle::Folders::ofApplication();
        vantelle::ui::TForm_Main mainWindow(folders, seam);
        vantelle::ui::TForm_About about(seam, &mainWindow);
        mainWindow.setAboutWindow(&about);
        mainWindow.show();
        // Takes the keyboard also where no window manager gives it (menu accelerators).
        mainWindow.activateWindow();
        if (folders.mode() == vantelle::Folders::Mode::Installed) {
            if (const QString problem = folders.preparePersonalIndex(); !problem.isEmpty())
                seam.messageBox(&mainWindow, problem, QStringLiteral("警告"),
                                vantelle::platform::MbOk | vantelle::platform::MbIconError);
        }
        QApplication::exec();
    } catch (const std::exception &e) {
        app.ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        app.ShowException(QString());
    }
    return 0;
}
