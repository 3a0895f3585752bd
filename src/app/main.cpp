#include <exception>

#include "application.h"
#include "catalogue/exedir.h"
#include "help/helpviewer.h"
#include "platform/qtseam.h"
#include "ui/about.h"
#include "ui/form_main.h"

int main(int argc, char *argv[])
{
    // Scale by 1.25 or 1.5 as the screen asks (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS,
    // Xft.dpi), not rounded to 1 or 2.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    vantelle::app::Application app(argc, argv);
    vantelle::platform::QtSeam seam;
    app.setSeam(&seam);
    try {
        QApplication::setApplicationName(QStringLiteral("Vantelle"));
        // No display name: the X11 and Wayland plug-ins would append it to every caption
        // ("警告 — Vantellev3.6"), and the captions are the program's own texts.
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/skin/app_icon.png")));
        vantelle::app::substituteFonts();
        app.installTranslations();
        // Web links in the manual open like the program's own links.
        vantelle::help::setExternalLinkHandler([&seam](const QUrl &url) {
            seam.openUrl(nullptr, url, vantelle::platform::ShowCommand::Maximized);
        });

        vantelle::ui::TForm_Main mainWindow(vantelle::ExeDir::ofApplication(), seam);
        vantelle::ui::TForm_About about(seam, &mainWindow);
        mainWindow.setAboutWindow(&about);
        mainWindow.show();
        // Takes the keyboard also where no window manager gives it (menu accelerators).
        mainWindow.activateWindow();
        QApplication::exec();
    } catch (const std::exception &e) {
        app.ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        app.ShowException(QString());
    }
    return 0;
}
