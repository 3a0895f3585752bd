#pragma once

#include <QPoint>

class QWidget;

namespace vantelle::ui {

// Moving a borderless window by its title image. A press of any button anchors the drag;
// only the left button starts it, and the release of any button ends it. Where the
// platform moves windows itself (Wayland, an X11 window manager) a left press hands the
// drag to it instead, and Dragging stays false.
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

// False where a client cannot place its own windows (Wayland): move() would do nothing.
bool canPlaceWindows();

} // namespace vantelle::ui
