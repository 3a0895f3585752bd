/*
 * Holds the choices for one popup, with initial values that serve as the defaults of the form.
 */
#pragma once

#include <QColor>
#include <QString>

namespace vantelle::wizards {

// The order matters: PopupForm uses these values as indexes into its trigger box.
enum class PopupTrigger { PageLoad, Button };

struct PopupSettings
{
    QString title = QStringLiteral("網站公告");
    QString message = QStringLiteral("歡迎光臨！\n本站內容每週更新，敬請期待。");
    PopupTrigger trigger = PopupTrigger::PageLoad;
    QString buttonText = QStringLiteral("開啟公告");
    int delay = 1; // seconds after the page has loaded
    int width = 420; // pixels
    bool oncePerVisitor = false;
    QColor titleBackground { 0x1e, 0x5a, 0x96 };
    QColor textColor { 0x22, 0x22, 0x22 };
    QColor background { 0xff, 0xff, 0xff };
};

} // namespace vantelle::wizards
