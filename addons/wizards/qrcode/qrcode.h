#pragma once

#include <QString>

#include "qrencoder.h"
#include "qrsettings.h"

namespace vantelle::wizards {

// The symbol of an address: its UTF-8 bytes in byte mode.
qr::Symbol qrSymbol(const QString &address);

// The symbol as SVG path data, one sub-path per run of dark modules, quiet zone included.
QString qrPath(const qr::Symbol &symbol);

// The page fragment of a QR code: style, markup, script; LF line ends.
QString qrCode(const QrSettings &settings);

} // namespace vantelle::wizards
