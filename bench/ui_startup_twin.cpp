// The program's start-up as src/app/main.cpp does it, over the bundled catalogue of the
// runnable folder, ending after the main window's first paint. Bench-only: the product
// executable has no such exit.
#include <exception>

#include "application.h"
#include "catalogue/exedir.h"
#include "platform/qtseam.h"
#include "quitafterfirstpaint.h"
#include "startup.h"
#include "ui/form_about.h"
#include "ui/form_main.h"

int main(int argc, char *argv[])
{
    vantelle::app::Application app(argc, argv);
    vantelle::platform::QtSeam seam;
    try {
        vantelle::app::configureApplication(app, seam);
        // The twin lives in the build tree, so the runnable folder is named, not derived.
        vantelle::ui::TForm_Main mainWindow(
            vantelle::ExeDir(QStringLiteral(VANTELLE_RUN_DIR)), seam);
        vantelle::ui::TForm_About about(seam, &mainWindow);
        mainWindow.setAboutWindow(&about);
        vantelle::bench::QuitAfterFirstPaint quit(&mainWindow);
        vantelle::app::showMainWindow(mainWindow);
        QApplication::exec();
    } catch (const std::exception &e) {
        app.ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        app.ShowException(QString());
    }
    return 0;
}
