#include "windowdrag.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace vantelle::ui {

void WindowDrag::mouseDown(QWidget *window, bool leftButton, QPoint clientPos)
{
    DragFormOrigin = window->pos();
    DragPressPoint = window->mapToGlobal(clientPos);
    if (!leftButton)
        return;
    // The compositor or window manager moves the window, also where move() cannot.
    if (QWindow *handle = window->windowHandle(); handle && handle->startSystemMove())
        return;
    Dragging = true;
}

bool canPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void WindowDrag::mouseMove(QWidget *window, QPoint clientPos)
{
    if (!Dragging)
        return;
    DragMovePoint = window->mapToGlobal(clientPos);
    // Left first, then Top, as two moves.
    window->move(DragMovePoint.x() - DragPressPoint.x() + DragFormOrigin.x(), window->y());
    window->move(window->x(), DragMovePoint.y() - DragPressPoint.y() + DragFormOrigin.y());
}

} // namespace vantelle::ui
