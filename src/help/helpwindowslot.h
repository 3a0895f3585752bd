#pragma once

#include <QPointer>
#include <QString>

#include <chrono>

#include "helpviewer.h"

namespace vantelle::help {

// The help window of one owner (the program's seam): made on the first request, raised
// on later ones, deleted with its owner. Closing the window deletes it; the next request
// makes it anew.
class HelpWindowSlot
{
public:
    // Web links in the manual go to `linkHandler`; files are read by the helper at
    // `helperPath`.
    explicit HelpWindowSlot(
        LinkHandler linkHandler, QString helperPath = ChmClient::defaultHelperPath());
    ~HelpWindowSlot();
    Q_DISABLE_COPY_MOVE(HelpWindowSlot)

    void setRequestTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Shows `chmPath` at its default topic, opening the file anew when it is another path
    // or has changed since it was shown. A missing file or one that is no help file does
    // nothing.
    void show(const QString &chmPath);

    // The window, or nullptr while there is none.
    HelpViewer *viewer() const { return m_viewer.data(); }

private:
    LinkHandler m_linkHandler;
    QString m_helperPath;
    std::chrono::milliseconds m_timeout = ChmClient::defaultTimeout;
    QPointer<HelpViewer> m_viewer;
};

} // namespace vantelle::help
