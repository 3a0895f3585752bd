#pragma once

#include <QByteArray>
#include <QStringView>

namespace vantelle::search {

// Text as the search compares it: letters case-folded, full-width Latin letters and digits
// as their ASCII forms, written as UTF-8. UTF-8 keeps a byte-wise match on character
// boundaries, which Big5 (whose trail bytes include ASCII letters) would not.
void appendFolded(QStringView text, QByteArray &out);
QByteArray folded(QStringView text);

} // namespace vantelle::search
