// Where the start-up time goes: the twin's steps, each timed once in a fresh process.
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

#include "application.h"
#include "catalogue/exedir.h"
#include "platform/qtseam.h"
#include "startup.h"
#include "ui/form_main.h"

namespace {

// Shared by main() and the event filter. clock_ must be running before the first phase() call;
// `last` is the time of the previous one.
QElapsedTimer clock_;
qint64 last = 0;

// Prints the time since the previous call and since the start: calls at 40 ms and 65 ms make the
// second print 25.00 and 65.00. The clock is read before printing, so the printing counts towards
// the next step.
void phase(const char *name)
{
    const qint64 now = clock_.nsecsElapsed();
    std::printf(
        "%-28s %8.2f ms  (at %8.2f ms)\n", name, double(now - last) / 1e6, double(now) / 1e6);
    last = now;
}

class FirstPaint final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An event filter runs before the window handles the event, so this marks the moment just
        // before painting. m_seen keeps later paints from reporting again.
        if (!m_seen && event->type() == QEvent::Paint) {
            m_seen = true;
            phase("events until first paint");
            // A zero timer fires only once control is back in the event loop, after this paint
            // event has been handled.
            QTimer::singleShot(0, this, [] {
                phase("first paint and flush");
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    clock_.start();
    // The launcher's wall clock at fork, if given, shows what came before main.
    if (const qint64 launched = qgetenv("VANTELLE_BENCH_LAUNCHED_US").toLongLong())
        std::printf("%-28s %8.2f ms\n", "exec and loading, to main",
            double(QDateTime::currentMSecsSinceEpoch() * 1000 - launched) / 1e3);
    vantelle::app::Application app(argc, argv);
    phase("QApplication");
    vantelle::platform::QtSeam seam;
    vantelle::app::configureApplication(app, seam);
    phase("configureApplication");
    vantelle::ui::TForm_Main mainWindow(vantelle::ExeDir(QStringLiteral(VANTELLE_RUN_DIR)), seam);
    phase("TForm_Main");
    // Installed before the window is shown, so the first paint cannot be missed. Being declared
    // after its parent, it is destroyed first and leaves the parent's child list in time.
    FirstPaint paint(&mainWindow);
    mainWindow.installEventFilter(&paint);
    vantelle::app::showMainWindow(mainWindow);
    phase("showMainWindow");
    QApplication::exec();
    return 0;
}
