#pragma once

#include <QByteArrayView>
#include <QString>

namespace vantelle::personalbox {

// The text of a file the user imports, with LF line ends. Files written today are mostly
// UTF-8, the catalogue's own are Big5: a byte-order mark decides, then valid UTF-8, then
// another encoding the page declares, then Big5.
QString decodeImportedCode(QByteArrayView bytes);

// Line ends as the code editor holds them; writing turns them into CR LF again.
QString withLfLineEnds(QString text);

// Imports larger than this are refused: no effect's code comes near it.
inline constexpr qint64 MaxImportBytes = 16 * 1024 * 1024;

} // namespace vantelle::personalbox
