#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace vantelle::help {

// One line of the table of contents. `local` is the page as the .hhc writes it (may hold
// a fragment); empty for a heading without a page.
struct TocEntry
{
    QString name;
    QString local;
    QList<TocEntry> children;
};

// Reads an HTML Help sitemap (.hhc): nested <UL> lists of <OBJECT type="text/sitemap">
// with "Name" and "Local" parameters. Tolerates the loose HTML such files are written in.
// Linear in the size of the file; lists deeper than 64 levels stay at the 64th, and at
// most 100,000 entries are read.
QList<TocEntry> parseSitemap(QByteArrayView hhc);

} // namespace vantelle::help
