/*
 * Activates the top-level window that holds the owner, unless it is hidden or minimized.
 */
#include "focusreturn.h"

#include <QWidget>

namespace vantelle::platform {

void giveFocusBack(QWidget *owner)
{
    if (!owner)
        return;
    QWidget *window = owner->window();
    if (window->isVisible() && !window->isMinimized())
        window->activateWindow();
}

} // namespace vantelle::platform
