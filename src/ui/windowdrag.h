#pragma once

#include <QPoint>

class QWidget;

namespace vantelle::ui {

// Moving a borderless window by its title image. A press of any button anchors the drag;
// only the left button starts it, and the release of any button ends it.
struct WindowDrag
{
    QPoint DragFormOrigin;
    QPoint DragMovePoint;
    QPoint DragPressPoint;
    bool Dragging = false;

    // Positions are in the window's client coordinates (the title image lies at its origin).
    void mouseDown(QWidget *window, bool leftButton, QPoint clientPos);
    void mouseMove(QWidget *window, QPoint clientPos);
    void mouseUp() { Dragging = false; }
};

} // namespace vantelle::ui
