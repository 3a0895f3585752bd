#pragma once

#include <QString>

namespace vantelle::wizards {

enum class NoticeKind { Info, Warning, Success, Urgent };

struct NoticeSettings
{
    QString text = QStringLiteral("本店農曆春節期間（除夕至初三）暫停出貨，初四起依訂單順序寄出。");
    QString linkText = QStringLiteral("查看詳情");
    QString linkAddress; // empty: no link
    NoticeKind kind = NoticeKind::Info;
    bool scroll = true;
    int duration = 18; // seconds for one pass
    bool closable = true;
    bool remember = false; // a closed notice stays closed on this browser
};

} // namespace vantelle::wizards
