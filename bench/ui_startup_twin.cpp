// The program's start-up as src/app/main.cpp does it, over the bundled catalogue of the
// runnable folder, ending after the main window's first paint. Bench-only: the product
// executable has no such exit.
#include <exception>

#include "application.h"
#include "catalogue/exedir.h"
#include "platform/qtseam.h"
#include "quitafterfirstpaint.h"
#include "ui/form_about.h"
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
        vantelle::app::substituteFonts();

        // The twin lives in the build tree, so the runnable folder is named, not derived.
        vantelle::ui::TForm_Main mainWindow(
            vantelle::ExeDir(QStringLiteral(VANTELLE_RUN_DIR)), seam);
        vantelle::ui::TForm_About about(seam, &mainWindow);
        mainWindow.setAboutWindow(&about);
        vantelle::bench::QuitAfterFirstPaint quit(&mainWindow);
        mainWindow.show();
        QApplication::exec();
    } catch (const std::exception &e) {
        app.ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        app.ShowException(QString());
    }
    return 0;
}
