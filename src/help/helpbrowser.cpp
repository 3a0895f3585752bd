#include "helpbrowser.h"

#include <QTextDocument>

#include "chmfile.h"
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
    return QStringLiteral("<html><body><h2>找不到此頁</h2><p>說明檔中沒有 %1。</p></body></html>")
        .arg(path.toHtmlEscaped());
}

} // namespace

HelpBrowser::HelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
}

void HelpBrowser::setChmFile(const ChmFile *file)
{
    m_file = file;
    clearHistory();
    clear();
}

QUrl HelpBrowser::resolved(const QUrl &reference) const
{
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
        const QString text = link.toString();
        if (const QUrl target = objectUrl(text); target.isValid() && text.contains(u"::"))
            setSource(target);
        return;
    }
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
