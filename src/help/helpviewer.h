#pragma once

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

#include "chmclient.h"

class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vantelle::help {

class HelpBrowser;
struct TocEntry;

// Where links to the web go: the host passes its own opener (the seam in the program).
using LinkHandler = std::function<void(const QUrl &)>;

// The help window: the file's table of contents on the left, the page on the right,
// Back, Forward and Home above. A window of its own, owned by no other window.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget *parent = nullptr);
    ~HelpViewer() override;

    // The helper that reads help files (vantelle-chm beside the program unless set) and
    // how long it may take for one request; for files opened from now on.
    void setHelperPath(const QString &path) { m_helperPath = path; }
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Opens the help file at its default topic. False, with the window keeping what it
    // showed, when the file is no help file. True also when reading it failed: the window
    // then says why instead of showing pages.
    bool openFile(const QString &chmPath);
    const QString &fileName() const { return m_fileName; }
    ChmClient *chmFile() const { return m_file.get(); }
    // Why the file shown has ended; None while it reads.
    ChmClient::Failure failure() const { return m_file->failure(); }

    void showDefaultTopic();
    // A page of the open file by its path inside it ("browse.html#list").
    void showTopic(const QString &reference);

    // Until set, web links go to QDesktopServices::openUrl.
    void setLinkHandler(LinkHandler handler) { m_linkHandler = std::move(handler); }

    HelpBrowser *browser() const { return m_browser; }
    QTreeWidget *contents() const { return m_contents; }
    QSplitter *splitter() const { return m_splitter; }

    // True when the file at `chmPath` is the one shown, unchanged since it was opened.
    bool isShowing(const QString &chmPath) const;

private:
    void fillContents();
    QList<QTreeWidgetItem *> makeItems(
        const QList<TocEntry> &entries, const QIcon &page, const QIcon &folder);
    void activateItem(QTreeWidgetItem *item);
    void syncContents(const QUrl &source);
    void openExternal(const QUrl &url);
    void endFile(ChmClient::Failure failure);

    QString m_helperPath;
    std::chrono::milliseconds m_timeout = ChmClient::defaultTimeout;
    std::unique_ptr<ChmClient> m_file;
    QString m_fileName;
    QDateTime m_fileTime;
    HelpBrowser *m_browser = nullptr;
    QTreeWidget *m_contents = nullptr;
    // The first contents line of each page, by URL and by case-folded object path.
    QHash<QUrl, QTreeWidgetItem *> m_pageItems;
    QHash<QString, QTreeWidgetItem *> m_pathItems;
    QSplitter *m_splitter = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QToolButton *m_home = nullptr;
    LinkHandler m_linkHandler;
};

} // namespace vantelle::help
