/*
 * Plain value type for the countdown options. The default target is computed for each new object
 * as midnight on 1 January of the following year: one built during 2030 aims at the start of 2031.
 */
#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace vantelle::wizards {

// Message puts doneText in place of the numbers; Zeros ignores it.
enum class CountdownAtZero { Message, Zeros };

struct CountdownSettings
{
    // Local time of the visitor's browser.
    QDateTime target { QDate(QDate::currentDate().year() + 1, 1, 1), QTime(0, 0) };
    QString title = QStringLiteral("距離新年還有");
    QString dayLabel = QStringLiteral("天");
    QString hourLabel = QStringLiteral("時");
    QString minuteLabel = QStringLiteral("分");
    QString secondLabel = QStringLiteral("秒");
    bool showSeconds = true;
    CountdownAtZero atZero = CountdownAtZero::Message;
    QString doneText = QStringLiteral("新年快樂！");
    QColor textColor { 0x1f, 0x29, 0x37 };
    QColor background { 0xee, 0xf4, 0xfb };
    QColor accent { 0x1e, 0x4f, 0x86 };
};

} // namespace vantelle::wizards
