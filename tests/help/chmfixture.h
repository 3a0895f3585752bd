#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

#include "help/sitemap.h"

namespace helptest {

using Files = QList<std::pair<QString, QByteArray>>;

// Writes `files` (paths relative to `folder`) and `project` (the .hhp text) into `folder`
// and compiles it with chmcmd. The CHM path, or an empty string when chmcmd failed.
QString compileChm(const QString &folder, const QByteArray &project, const Files &files);

// A small help file: a Big5 title, two folders, a style sheet, a picture, a table of
// contents with a heading, links inside and out. `title` and the text of its first page
// tell two such files apart; `outsidePicture` is the path the third page points at
// with a file: URL.
QString buildSampleChm(const QString &folder, const QString &title, const QString &outsidePicture);

QByteArray big5(const QString &text);
QByteArray solidPng(unsigned rgb);

// "A=a.html, B=(C=c.html)": a table of contents written out for comparisons.
QString describe(const QList<vantelle::help::TocEntry> &entries);

} // namespace helptest
