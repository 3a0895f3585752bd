#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Vantellev3.6"));
    QWidget window;
    window.setFixedSize(700, 507);
    window.show();
    return app.exec();
}
