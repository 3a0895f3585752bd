/*
 * Filters the mouse events of a window's title image and its hot spots. Title events go to
 * WindowDrag in window coordinates; a hot spot's press is remembered in m_pressed until the
 * release decides whether its callback runs. clickHotSpot() sends the same two events, so keyboard
 * use takes the same path.
 */
#include "skininput.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace vantelle::ui {

// The drag state is held by reference and must outlive this object, which the window owns as its
// child.
SkinInput::SkinInput(QWidget *window, QWidget *titleImage, WindowDrag &drag)
    : QObject(window)
    , m_window(window)
    , m_title(titleImage)
    , m_drag(drag)
{
    titleImage->installEventFilter(this);
}

void SkinInput::addHotSpot(QWidget *spot, std::function<void()> onClick)
{
    spot->setAttribute(Qt::WA_TranslucentBackground);
    spot->installEventFilter(this);
    m_spots.push_back({ spot, std::move(onClick) });
}

bool SkinInput::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseMove)
        return false;
    auto *me = static_cast<QMouseEvent *>(event);
    auto *widget = static_cast<QWidget *>(watched);

    if (watched == m_title) {
        // The pressed image keeps the mouse, so moves arrive when the pointer leaves it.
        const QPoint client = widget->mapTo(m_window, me->position().toPoint());
        if (type == QEvent::MouseButtonPress)
            m_drag.mouseDown(m_window, me->button() == Qt::LeftButton, client);
        else if (type == QEvent::MouseMove)
            m_drag.mouseMove(m_window, client);
        else
            m_drag.mouseUp();
        return true;
    }

    // A move reports no button, so it passes on here, while presses and releases of other buttons
    // are swallowed.
    if (me->button() != Qt::LeftButton)
        return type != QEvent::MouseMove;
    if (type == QEvent::MouseButtonPress) {
        m_pressed = watched;
    } else if (type == QEvent::MouseButtonRelease) {
        // The pressed widget also receives a release outside its bounds, so the position is
        // checked as well.
        const bool clicked
            = m_pressed == watched && widget->rect().contains(me->position().toPoint());
        m_pressed = nullptr;
        if (clicked) {
            for (const HotSpot &spot : m_spots) {
                if (spot.widget == watched)
                    spot.onClick();
            }
        }
    }
    return true;
}

void clickHotSpot(QWidget *spot)
{
    const QPointF centre = QRectF(spot->rect()).center();
    const QPointF global = spot->mapToGlobal(centre);
    // The events go out synchronously: the callback has run by the time this returns. The release
    // lists no held buttons, as Qt reports the state after the event.
    QMouseEvent press(
        QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(spot, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(spot, &release);
}

} // namespace vantelle::ui
