#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

namespace vantelle::help {

// The scheme of the viewer's own URLs: chm:/folder/page.html#anchor names an object of
// the open help file, so that relative links resolve inside it.
inline constexpr QStringView chmScheme = u"chm";

// An object path as chmlib wants it: one leading '/', forward slashes, no "." or ".."
// segments, no fragment. Accepts the forms pages and tables of contents use:
// "page.html", "sub\\page.html", "ms-its:ghelp.chm::/page.html" (from the last "::").
// Empty when nothing is left.
QString normalizeObjectPath(QStringView reference);

// chm:/path#fragment for a reference as a table of contents or a page writes it.
QUrl objectUrl(QStringView reference);

// The object path a chm: URL names, or an empty string for any other URL.
QString objectPathOf(const QUrl &url);

} // namespace vantelle::help
