/*
 * Keeps at most one help window for its owner and brings it to the front on request. The window
 * deletes itself when closed, which turns the QPointer m_viewer null, and the next show builds
 * another with the stored link handler, helper path and timeout.
 */
#include "helpwindowslot.h"

#include <QFileInfo>

#include <memory>

namespace vantelle::help {

HelpWindowSlot::HelpWindowSlot(LinkHandler linkHandler, QString helperPath)
    : m_linkHandler(std::move(linkHandler))
    , m_helperPath(std::move(helperPath))
{
}

HelpWindowSlot::~HelpWindowSlot()
{
    delete m_viewer.data();
}

void HelpWindowSlot::show(const QString &chmPath)
{
    if (!QFileInfo(chmPath).isFile())
        return;
    if (!m_viewer) {
        // Held here until the file has opened, so a window for an unusable file is deleted without
        // having been shown.
        auto fresh = std::make_unique<HelpViewer>();
        // Closing the main window ends the program also while help is open.
        fresh->setAttribute(Qt::WA_QuitOnClose, false);
        fresh->setAttribute(Qt::WA_DeleteOnClose);
        fresh->setLinkHandler(m_linkHandler);
        fresh->setHelperPath(m_helperPath);
        fresh->setRequestTimeout(m_timeout);
        if (!fresh->openFile(chmPath))
            return;
        m_viewer = fresh.release();
    } else if (!m_viewer->isShowing(chmPath)) {
        if (!m_viewer->openFile(chmPath))
            return;
    } else {
        m_viewer->showDefaultTopic();
    }
    // Clears only the minimized bit, so a maximized window comes back maximized.
    m_viewer->setWindowState(m_viewer->windowState() & ~Qt::WindowMinimized);
    m_viewer->show();
    m_viewer->raise();
    m_viewer->activateWindow();
}

} // namespace vantelle::help
