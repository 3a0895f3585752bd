// The yardstick for start-up: the least a Qt Widgets program does to show one window of
// the main window's size, with the same exit condition as the main window's twin.
#include <QApplication>
#include <QWidget>

#include "quitafterfirstpaint.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(700, 507);
    vantelle::bench::QuitAfterFirstPaint quit(&window);
    window.show();
    return QApplication::exec();
}
