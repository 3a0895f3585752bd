#include "skinresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE cannot stand inside a namespace.
static void initSkin()
{
    Q_INIT_RESOURCE(skin);
}

namespace vantelle::ui {

void registerSkinResources()
{
    static const bool once = (initSkin(), true);
    Q_UNUSED(once);
}

} // namespace vantelle::ui
