/*
 * Keeps a base folder ending in '/', so that relative paths can be appended directly.
 */
#include "exedir.h"

#include <QCoreApplication>

namespace vantelle {

ExeDir::ExeDir(const QString &folder)
    : m_path(folder)
{
    // An empty folder stays empty; a '/' would make its paths start at the root.
    if (!m_path.isEmpty() && !m_path.endsWith(u'/'))
        m_path += u'/';
}

ExeDir ExeDir::ofApplication()
{
    return ExeDir(QCoreApplication::applicationDirPath() + u'/');
}

} // namespace vantelle
