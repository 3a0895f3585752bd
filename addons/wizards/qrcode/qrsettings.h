/*
 * Carries the choices made on the QR code page; its defaults are also the starting values QrForm
 * puts in its controls.
 */
#pragma once

#include <QColor>
#include <QString>

namespace vantelle::wizards {

struct QrSettings
{
    QString address = QStringLiteral("https://www.example.com/");
    QString caption = QStringLiteral("用手機掃描，開啟本頁");
    int moduleSize = 4; // pixels per module
    bool showAddress = true;
    bool copyButton = true;
    QColor dark { 0x11, 0x18, 0x27 };
    QColor light { 0xff, 0xff, 0xff };
};

} // namespace vantelle::wizards
