#include "windowdrag.h"

#include <QWidget>

namespace vantelle::ui {

void WindowDrag::mouseDown(QWidget *window, bool leftButton, QPoint clientPos)
{
    DragFormOrigin = window->pos();
    DragPressPoint = window->mapToGlobal(clientPos);
    if (leftButton)
        Dragging = true;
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
