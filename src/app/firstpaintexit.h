#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

#include <unistd.h>

namespace vantelle::app {

// For start-up benchmarks only: ends the event loop once the window has been painted for
// the first time. The quit is queued, so the rest of that paint and its flush to the
// screen happen first. When the launcher passes a pipe's write end in
// VANTELLE_BENCH_READY_FD, one byte on it marks the moment, before anything is torn down.
class QuitAfterFirstPaint final : public QObject
{
public:
    explicit QuitAfterFirstPaint(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

    // The switch the program reads once in main: set VANTELLE_BENCH_QUIT_AFTER_FIRST_PAINT.
    static bool asked() { return std::getenv("VANTELLE_BENCH_QUIT_AFTER_FIRST_PAINT") != nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_painted && event->type() == QEvent::Paint) {
            m_painted = true;
            QTimer::singleShot(0, this, &QuitAfterFirstPaint::finish);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void finish()
    {
        if (const char *fd = std::getenv("VANTELLE_BENCH_READY_FD")) {
            const char byte = 1;
            [[maybe_unused]] const auto written = ::write(std::atoi(fd), &byte, 1);
        }
        QCoreApplication::quit();
    }

    bool m_painted = false;
};

} // namespace vantelle::app
