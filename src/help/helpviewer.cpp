/*
 * Builds the help window and keeps its contents tree, page and buttons in step with one open file.
 * openFile puts a new ChmClient in place, fillContents builds the tree and its two lookup tables,
 * and showDefaultTopic loads the first page. Clicks in the tree set the browser's source, and the
 * browser's sourceChanged comes back to syncContents, which marks the matching line. When the
 * client reports a failure, endFile takes the contents away and the browser shows why.
 */
#include "helpviewer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "helpbrowser.h"
#include "objectpath.h"

namespace vantelle::help {

namespace {

constexpr int urlRole = Qt::UserRole;

// canonicalFilePath resolves symbolic links, so two routes to one file compare equal. It is empty
// for a file that does not exist, and the absolute path stands in.
QString canonicalName(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QToolButton *makeButton(QWidget *parent, const char *name, const QString &text,
    QStyle::StandardPixmap icon, const QKeySequence &key)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setShortcut(key);
    return button;
}

} // namespace

// m_file starts as a client with nothing opened, so it is never null and the other methods use it
// without a check. It is built from m_helperPath, which must therefore stay declared before it.
HelpViewer::HelpViewer(QWidget *parent)
    : QWidget(parent)
    , m_helperPath(ChmClient::defaultHelperPath())
    , m_file(std::make_unique<ChmClient>(m_helperPath))
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("說明"));
    resize(1000, 700); // the manual's 700-pixel pictures fit beside the contents

    m_back = makeButton(
        this, "HelpBack", QStringLiteral("上一頁"), QStyle::SP_ArrowBack, QKeySequence::Back);
    m_forward = makeButton(this, "HelpForward", QStringLiteral("下一頁"), QStyle::SP_ArrowForward,
        QKeySequence::Forward);
    m_home = makeButton(this, "HelpHome", QStringLiteral("首頁"), QStyle::SP_DirHomeIcon,
        QKeySequence(Qt::ALT | Qt::Key_Home));
    // There is no history yet; from here on the browser's backwardAvailable and forwardAvailable
    // signals switch these two.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->setSpacing(2);
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(m_home);
    buttons->addStretch();

    m_contents = new QTreeWidget;
    m_contents->setObjectName(QStringLiteral("HelpContents"));
    m_contents->setHeaderHidden(true);
    m_contents->setColumnCount(1);
    m_contents->setUniformRowHeights(true);
    m_contents->setMinimumWidth(140);

    m_browser = new HelpBrowser;
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));

    // The tree and the browser are made without a parent. The splitter adopts them and the layout
    // below gives the splitter to this window, so all of them are deleted with it.
    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("HelpSplitter"));
    m_splitter->addWidget(m_contents);
    m_splitter->addWidget(m_browser);
    // Extra width goes to the page, while the contents keep theirs.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setCollapsible(1, false);
    // Together 1000, the window's initial width; the 770 for the page leaves room for a 700-pixel
    // picture.
    m_splitter->setSizes({ 230, 770 });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(buttons);
    layout->addWidget(m_splitter, 1);

    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_home, &QToolButton::clicked, this, &HelpViewer::showDefaultTopic);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpViewer::syncContents);
    connect(m_browser, &HelpBrowser::externalLinkActivated, this, &HelpViewer::openExternal);
    connect(m_contents, &QTreeWidget::itemClicked, this, &HelpViewer::activateItem);
    connect(m_contents, &QTreeWidget::itemActivated, this, &HelpViewer::activateItem);
}

// Members are destroyed before the QWidget base deletes its children, so the browser outlives
// m_file.
HelpViewer::~HelpViewer()
{
    // The browser points at the file; let go of it before the file closes.
    m_browser->setChmFile(nullptr);
}

bool HelpViewer::openFile(const QString &chmPath)
{
    // The file is tried on a client of its own, so one that is no help file leaves the current
    // client, page and contents untouched.
    auto file = std::make_unique<ChmClient>(m_helperPath);
    file->setTimeout(m_timeout);
    const ChmClient::Opened opened = file->open(chmPath);
    if (opened == ChmClient::Opened::NotChm)
        return false;
    // The browser must move to the new client first: the assignment to m_file destroys the old
    // one.
    m_browser->setChmFile(file.get());
    m_file = std::move(file);
    // Connected only after open, so a failure during open does not arrive here and is handled
    // further down. The captured client is only compared, never dereferenced, because it may be
    // gone when the queued call runs.
    connect(m_file.get(), &ChmClient::failed, this,
        [this, client = m_file.get()](ChmClient::Failure failure) {
            endFile(failure);
            // Mostly met while the browser loads a page: replace it once that is done,
            // unless another file has been opened meanwhile.
            QMetaObject::invokeMethod(
                m_browser,
                [this, client, failure] {
                    if (m_file.get() == client)
                        m_browser->showFailure(failure);
                },
                Qt::QueuedConnection);
        });
    m_fileName = canonicalName(chmPath);
    m_fileTime = QFileInfo(chmPath).lastModified();
    // An earlier file that failed may have left Home disabled. This has to come before endFile
    // below, which disables it again for a file that failed to open.
    m_home->setEnabled(true);
    if (opened == ChmClient::Opened::Failed) {
        setWindowTitle(QFileInfo(chmPath).completeBaseName());
        endFile(m_file->failure());
        m_browser->showFailure(m_file->failure());
        return true;
    }
    setWindowTitle(
        m_file->title().isEmpty() ? QFileInfo(chmPath).completeBaseName() : m_file->title());
    // The contents come first: showDefaultTopic may fall back on their first line, and
    // syncContents needs the tables to mark the page.
    fillContents();
    showDefaultTopic();
    // Back must not lead into the file shown before.
    m_browser->clearHistory();
    return true;
}

// The file's contents and Home go; the page is replaced by the reason.
void HelpViewer::endFile(ChmClient::Failure)
{
    // The tables hold plain pointers to items that the tree owns and clear() deletes, so they have
    // to be emptied along with it.
    m_pageItems.clear();
    m_pathItems.clear();
    m_contents->clear();
    m_contents->hide();
    m_home->setEnabled(false);
}

// A file replaced under the same name has another modification time and counts as not shown, which
// makes HelpWindowSlot open it again.
bool HelpViewer::isShowing(const QString &chmPath) const
{
    return m_file->isOpen() && canonicalName(chmPath) == m_fileName
        && QFileInfo(chmPath).lastModified() == m_fileTime;
}

void HelpViewer::showDefaultTopic()
{
    // A file that names no default topic starts at its first top-level contents line. If that line
    // has no page, the topic stays empty, objectUrl gives an invalid URL and showTopic does
    // nothing.
    QString topic = m_file->defaultTopic();
    if (topic.isEmpty() && m_contents->topLevelItemCount() > 0)
        topic = m_contents->topLevelItem(0)->data(0, urlRole).toUrl().toString();
    showTopic(topic);
}

void HelpViewer::showTopic(const QString &reference)
{
    // An ended file keeps saying why.
    if (failure() != ChmClient::Failure::None)
        return;
    const QUrl url = objectUrl(reference);
    if (url.isValid())
        m_browser->setSource(url);
}

void HelpViewer::fillContents()
{
    m_contents->clear();
    m_pageItems.clear();
    m_pathItems.clear();
    // Items are built apart from the tree and handed over at once: the view then lays
    // them out once instead of once per line, which a 100,000-line file would feel.
    const QIcon page = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    m_contents->addTopLevelItems(makeItems(m_file->tableOfContents(), page, folder));
    m_contents->expandAll();
    m_contents->setVisible(m_contents->topLevelItemCount() > 0);
}

// Builds the items for one level and calls itself for the children. A parent enters the tables
// before its children, so the first line means the topmost one in the tree. With a.html followed
// by A.html#x, both get an entry by URL, but only the first gets one under the path /a.html. The
// caller takes over the returned items.
QList<QTreeWidgetItem *> HelpViewer::makeItems(
    const QList<TocEntry> &entries, const QIcon &page, const QIcon &folder)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(entries.size());
    for (const TocEntry &entry : entries) {
        auto *item = new QTreeWidgetItem;
        const QUrl url = objectUrl(entry.local);
        item->setText(0, entry.name);
        item->setData(0, urlRole, url);
        item->setIcon(0, entry.children.isEmpty() ? page : folder);
        // The first line of a page is the one marked when the page is shown.
        if (url.isValid()) {
            if (!m_pageItems.contains(url))
                m_pageItems.insert(url, item);
            const QString path = objectPathOf(url).toCaseFolded();
            if (!m_pathItems.contains(path))
                m_pathItems.insert(path, item);
        }
        item->addChildren(makeItems(entry.children, page, folder));
        items.append(item);
    }
    return items;
}

void HelpViewer::activateItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // A heading without a page carries an invalid URL; choosing it opens or closes its branch
    // instead.
    const QUrl url = item->data(0, urlRole).toUrl();
    if (url.isValid())
        m_browser->setSource(url);
    else
        item->setExpanded(!item->isExpanded());
}

// Marks the contents line of the page shown, also when a link inside a page led there.
void HelpViewer::syncContents(const QUrl &source)
{
    // The exact URL, fragment included, is tried first, then the path alone: /browse.html#list
    // falls back to the line for /browse.html if no line names that fragment. A page that is not
    // in the contents leaves the mark where it was.
    QTreeWidgetItem *pageMatch = m_pageItems.value(source);
    if (!pageMatch)
        pageMatch = m_pathItems.value(objectPathOf(source).toCaseFolded());
    if (!pageMatch)
        return;
    // This emits neither itemClicked nor itemActivated, so marking a line does not load the page
    // again.
    m_contents->setCurrentItem(pageMatch);
    m_contents->scrollToItem(pageMatch);
}

void HelpViewer::openExternal(const QUrl &url)
{
    if (m_linkHandler)
        m_linkHandler(url);
    else
        QDesktopServices::openUrl(url);
}

} // namespace vantelle::help
