#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vantelle::help {

class ChmFile;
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

    // Opens the help file at its default topic; on failure the window keeps what it showed.
    bool openFile(const QString &chmPath);
    const QString &fileName() const { return m_fileName; }
    const ChmFile *chmFile() const { return m_file.get(); }

    void showDefaultTopic();
    // A page of the open file by its path inside it ("browse.html#list").
    void showTopic(const QString &reference);

    void setLinkHandler(LinkHandler handler) { m_linkHandler = std::move(handler); }

    HelpBrowser *browser() const { return m_browser; }
    QTreeWidget *contents() const { return m_contents; }
    QSplitter *splitter() const { return m_splitter; }

    // True when the file at `chmPath` is the one shown, unchanged since it was opened.
    bool isShowing(const QString &chmPath) const;

private:
    void fillContents();
    void addEntries(QTreeWidgetItem *parent, const QList<TocEntry> &entries);
    void activateItem(QTreeWidgetItem *item);
    void syncContents(const QUrl &source);
    void openExternal(const QUrl &url);

    std::unique_ptr<ChmFile> m_file;
    QString m_fileName;
    QDateTime m_fileTime;
    HelpBrowser *m_browser = nullptr;
    QTreeWidget *m_contents = nullptr;
    QSplitter *m_splitter = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QToolButton *m_home = nullptr;
    LinkHandler m_linkHandler;
};

// Shows `chmPath` in the one help window of the process, at its default topic: creates
// the window on the first call, raises and activates it on later ones (opening the file
// anew when it is another path or has changed). A missing or unreadable file does nothing.
void showHelpFile(const QString &chmPath);

// The help window showHelpFile() made, or nullptr while there is none.
HelpViewer *helpViewer();

// Replaces the opener of web links for the help window, present and future. Until set,
// links go to QDesktopServices::openUrl.
void setExternalLinkHandler(LinkHandler handler);

} // namespace vantelle::help
