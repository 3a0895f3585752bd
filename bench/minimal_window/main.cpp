// The yardsticks for start-up: the least a Qt Widgets program does to show one window of
// the main window's size, with the same exit as the program's benchmark switch. With
// --label the window also shows one label in the design face, so that it pays for
// fontconfig and the big font file as the program must.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

#include <cstring>

#include "firstpaintexit.h"

int main(int argc, char *argv[])
{
    const bool labelled = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(700, 507);
    if (labelled) {
        auto *label = new QLabel(QStringLiteral("網頁特效"), &window);
        QFont font(QStringLiteral("AR PL UMing TW"));
        font.setPixelSize(12);
        label->setFont(font);
        label->move(8, 8);
    }
    vantelle::app::QuitAfterFirstPaint quit(&window);
    window.show();
    return QApplication::exec();
}
