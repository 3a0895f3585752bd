#pragma once

#include <QObject>

#include <functional>
#include <vector>

#include "windowdrag.h"

class QWidget;

namespace vantelle::ui {

// Mouse handling of a skinned window: dragging by the title image, and the picture-less
// hot spots on it that act as buttons (a left press and release inside the same spot).
class SkinInput final : public QObject
{
    Q_OBJECT

public:
    SkinInput(QWidget *window, QWidget *titleImage, WindowDrag &drag);

    void addHotSpot(QWidget *spot, std::function<void()> onClick);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct HotSpot
    {
        QWidget *widget;
        std::function<void()> onClick;
    };

    QWidget *m_window;
    QWidget *m_title;
    WindowDrag &m_drag;
    std::vector<HotSpot> m_spots;
    QObject *m_pressed = nullptr;
};

// Presses a hot spot the way the mouse does (a left press and release inside it), for the
// keyboard and for assistive tools.
void clickHotSpot(QWidget *spot);

} // namespace vantelle::ui
