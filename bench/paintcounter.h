#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace vantelle::bench {

// Counts the paint events a widget gets: a benchmark that paints nothing measures nothing.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace vantelle::bench
