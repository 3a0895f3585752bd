#include <exception>

#include <malloc.h>

#include "application.h"
#include "firstpaintexit.h"
#include "folders/folders.h"
#include "platform/qtseam.h"
#include "startup.h"
#include "startupwarmup.h"
#include "ui/form_main.h"

int main(int argc, char *argv[])
{
    // One heap for all threads: the start-up thread's fontconfig data and the bus and
    // painting threads would otherwise each keep an arena of their own.
    mallopt(M_ARENA_MAX, 1);
    vantelle::app::StartupWarmUp warmUp;
    const bool quitAfterFirstPaint = vantelle::app::QuitAfterFirstPaint::asked();
    // Scale by 1.25 or 1.5 as the screen asks (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS,
    // Xft.dpi), not rounded to 1 or 2.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    vantelle::app::Application app(argc, argv);
    warmUp.applicationBuilt();
    struct FinishFirst // the warm-up ends before the application does
    {
        vantelle::app::StartupWarmUp &warmUp;
        ~FinishFirst() { warmUp.finish(); }
    } finishFirst { warmUp };
    vantelle::platform::QtSeam seam;
    try {
        vantelle::app::configureApplication(app, seam);
        const vantelle::Folders folders = vantelle::Folders::ofApplication();
        warmUp.waitForFonts(); // the window's first font comes next
        vantelle::ui::TForm_Main mainWindow(folders, seam);
        if (quitAfterFirstPaint)
            new vantelle::app::QuitAfterFirstPaint(&mainWindow);
        vantelle::app::showMainWindow(mainWindow);
        warmUp.restoreEnvironment();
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
