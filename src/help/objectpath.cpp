#include "objectpath.h"

#include <QDir>

namespace vantelle::help {

QString normalizeObjectPath(QStringView reference)
{
    QString path = reference.toString();
    if (const qsizetype hash = path.indexOf(u'#'); hash >= 0)
        path.truncate(hash);
    if (const qsizetype query = path.indexOf(u'?'); query >= 0)
        path.truncate(query);
    // Links into a help file name it first: ms-its:ghelp.chm::/page.html. From the last
    // "::", so that no path keeps one and means another object when read again.
    if (const qsizetype store = path.lastIndexOf(u"::"); store >= 0)
        path.remove(0, store + 2);
    else if (path.startsWith(u"chm:", Qt::CaseInsensitive))
        path.remove(0, 4);
    path.replace(u'\\', u'/');
    // Rooted first, so that ".." can never climb above the top of the file.
    path = QDir::cleanPath(QStringLiteral("/") + path);
    qsizetype climb = 0;
    while (QStringView(path).sliced(climb).startsWith(u"/../"))
        climb += 3;
    path.remove(0, climb);
    if (path == u"/" || path == u"/..")
        return {};
    return path;
}

QUrl objectUrl(QStringView reference)
{
    const QString path = normalizeObjectPath(reference);
    if (path.isEmpty())
        return {};
    QUrl url;
    url.setScheme(chmScheme.toString());
    url.setPath(path);
    if (const qsizetype hash = reference.indexOf(u'#'); hash >= 0 && hash + 1 < reference.size())
        url.setFragment(reference.sliced(hash + 1).toString());
    return url;
}

QString objectPathOf(const QUrl &url)
{
    if (url.scheme().compare(chmScheme, Qt::CaseInsensitive) != 0)
        return {};
    return normalizeObjectPath(url.path(QUrl::FullyDecoded));
}

} // namespace vantelle::help
