#pragma once

#include <QApplication>

class QTranslator;

namespace vantelle::platform {
class Seam;
}

namespace vantelle::app {

// Shows an exception that leaves an event handler in a message box; the loop goes on.
class Application final : public QApplication
{
public:
    Application(int &argc, char **argv);

    void setSeam(platform::Seam *seam) { m_seam = seam; }
    bool notify(QObject *receiver, QEvent *event) override;

    // Qt's own texts (dialog buttons and labels) in Traditional Chinese.
    void installTranslations();

    // The application's exception display.
    void ShowException(const QString &message);

private:
    platform::Seam *m_seam = nullptr;
    QTranslator *m_qtTexts = nullptr;
};

// Font faces of the design that Linux lacks, mapped to installed look-alikes.
void substituteFonts();

} // namespace vantelle::app
