#include <exception>

#include "application.h"
#include "catalogue/exedir.h"
#include "platform/qtseam.h"
#include "startup.h"
#include "ui/form_about.h"
#include "ui/form_main.h"

int main(int argc, char *argv[])
{
    vantelle::app::Application app(argc, argv);
    vantelle::platform::QtSeam seam;
    try {
        vantelle::app::configureApplication(app, seam);
        vantelle::ui::TForm_Main mainWindow(vantelle::ExeDir::ofApplication(), seam);
        vantelle::ui::TForm_About about(seam, &mainWindow);
        mainWindow.setAboutWindow(&about);
        vantelle::app::showMainWindow(mainWindow);
        QApplication::exec();
    } catch (const std::exception &e) {
        app.ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        app.ShowException(QString());
    }
    return 0;
}
