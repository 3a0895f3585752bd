/*
 * Shows pages whose text, styles and pictures are read through one ChmClient. A click goes through
 * followLink, which either hands the link out as a signal or calls setSource; QTextBrowser then
 * asks loadResource for the page and for what it refers to. Both reduce a link to an object path
 * with objectPathOf, and an empty path means that nothing is read. Once the client has failed,
 * pages are replaced by the reason.
 */
#include "helpbrowser.h"

#include <QTextDocument>

#include "objectpath.h"
#include "pagetext.h"

namespace vantelle::help {

namespace {

bool isExternalScheme(const QString &scheme)
{
    return scheme == u"http" || scheme == u"https" || scheme == u"ftp" || scheme == u"mailto";
}

QString missingPage(const QString &path)
{
    // The path can come from a link, so it is escaped to show as text and not as markup.
    return QStringLiteral("<html><body><h2>找不到此頁</h2><p>說明檔中沒有 %1。</p></body></html>")
        .arg(path.toHtmlEscaped());
}

} // namespace

HelpBrowser::HelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    // With this on, QTextBrowser would load a clicked link by itself, before followLink could sort
    // it.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
}

QString HelpBrowser::failurePage(ChmClient::Failure failure)
{
    QString reason;
    switch (failure) {
    case ChmClient::Failure::HelperMissing:
        reason = QStringLiteral("找不到說明檔的閱讀程式 vantelle-chm，請重新安裝程式。");
        break;
    case ChmClient::Failure::TimedOut:
        reason = QStringLiteral("讀取說明檔的時間過長，說明檔可能已損壞。");
        break;
    case ChmClient::Failure::None:
    case ChmClient::Failure::Crashed:
    case ChmClient::Failure::BadReply:
        reason = QStringLiteral("讀取說明檔時出錯，說明檔可能已損壞。");
        break;
    }
    return QStringLiteral("<html><body><h2>無法顯示說明檔</h2><p>%1</p>"
                          "<p>已停止顯示這個說明檔，程式照常運作。"
                          "重新安裝程式可取回完整的 ghelp.chm。</p></body></html>")
        .arg(reason);
}

void HelpBrowser::showFailure(ChmClient::Failure failure)
{
    setHtml(failurePage(failure));
    clearHistory();
}

void HelpBrowser::setChmFile(ChmClient *file)
{
    m_file = file;
    clearHistory();
    clear();
}

QUrl HelpBrowser::resolved(const QUrl &reference) const
{
    // A full URL stays as it is; a relative one starts from the current page, so pic/a.png on
    // /topics/b.html becomes /topics/pic/a.png.
    if (!reference.isRelative())
        return reference;
    const QUrl base = source().isEmpty() ? objectUrl(u"/") : source();
    return base.isValid() ? base.resolved(reference) : QUrl();
}

void HelpBrowser::followLink(const QUrl &link)
{
    const QString scheme = link.scheme().toLower();
    if (isExternalScheme(scheme)) {
        Q_EMIT externalLinkActivated(link);
        return;
    }
    // ms-its:ghelp.chm::/page.html and mk:@MSITStore:... point into the help file too.
    if (scheme == u"ms-its" || scheme == u"mk") {
        // objectUrl keeps what follows the last "::", so ms-its:ghelp.chm::/page.html#a gives the
        // path /page.html and the fragment a. Without "::" the whole text would be taken for a
        // path, hence the test for it.
        const QString text = link.toString();
        if (const QUrl target = objectUrl(text); target.isValid() && text.contains(u"::"))
            setSource(target);
        return;
    }
    // Links with a foreign scheme, such as file:, have no object path and are dropped here.
    const QUrl target = resolved(link);
    if (!objectPathOf(target).isEmpty())
        setSource(target);
}

// Never an empty QVariant: QTextDocument would then try the name as a local file.
QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    const QString path = objectPathOf(resolved(name));
    const std::optional<QByteArray> bytes
        = m_file && !path.isEmpty() ? m_file->read(path) : std::nullopt;
    // Tested after the read, since that read may be the one that ends the file. The page then
    // gives the reason instead of claiming that the object is missing.
    if (m_file && m_file->failure() != ChmClient::Failure::None) {
        if (type == QTextDocument::HtmlResource)
            return failurePage(m_file->failure());
        return type == QTextDocument::StyleSheetResource ? QVariant(QString())
                                                         : QVariant(QByteArray());
    }
    switch (type) {
    case QTextDocument::HtmlResource:
        return bytes ? decodePage(*bytes) : missingPage(path.isEmpty() ? name.toString() : path);
    case QTextDocument::StyleSheetResource:
        return bytes ? decodePage(*bytes) : QString();
    default:
        return bytes ? *bytes : QByteArray();
    }
}

} // namespace vantelle::help
