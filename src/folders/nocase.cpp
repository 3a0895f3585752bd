/*
 * Resolves names against what the disk holds: entryIn() settles one path part, findNoCase() chains
 * it from left to right, and matchNoCase() chooses among the listed entries.
 */
#include "nocase.h"

#include <QDir>
#include <QFileInfo>

namespace vantelle {

QString matchNoCase(const QStringList &entries, QStringView name)
{
    QString found;
    for (const QString &entry : entries) {
        if (entry == name)
            return entry;
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // 001.BOS and 001.Bos both match 001.bos, so taking either would be a guess.
        if (!found.isEmpty())
            return {}; // several: none is the one
        found = entry;
    }
    return found;
}

namespace {

QString entryIn(const QString &folder, QStringView name)
{
    const QString exact = folder + name;
    // exists() follows links and is false for a dangling one; isSymLink() keeps such a link's
    // exact name.
    if (QFileInfo::exists(exact) || QFileInfo(exact).isSymLink())
        return exact;
    if (name == u"." || name == u"..")
        return exact;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QString match = matchNoCase(entries, name);
    return folder + (match.isEmpty() ? name.toString() : match);
}

} // namespace

QString findNoCase(const QString &root, QStringView relative)
{
    QString path = root;
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    const auto parts = relative.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Each part is looked up in the folder just resolved: for menu/001.bos the real MENU/ must
        // be known before it can be listed.
        path = entryIn(path, parts[i]);
        if (i + 1 < parts.size())
            path += u'/';
    }
    // split() dropped the empty last part, so the '/' that marks a folder is put back.
    if (relative.endsWith(u'/') && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString findFileNoCase(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return findNoCase(QString(), path);
    return findNoCase(path.left(slash + 1), QStringView(path).mid(slash + 1));
}

} // namespace vantelle
