#pragma once

#include <QByteArrayView>
#include <QString>

namespace vantelle::help {

// Decodes a page, style sheet or table of contents of the help file. The program's code
// page, Big5, unless a byte-order mark or a charset declaration near the top says UTF-8
// or another encoding Qt knows.
QString decodePage(QByteArrayView bytes);

} // namespace vantelle::help
