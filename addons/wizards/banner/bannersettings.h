/*
 * Plain value type for the banner options. With no form open, OutputCode builds one with these
 * defaults and generates the code from it.
 */
#pragma once

#include <QColor>
#include <QString>

namespace vantelle::wizards {

enum class BannerDirection { Left, Right, Up, Down };

struct BannerSettings
{
    QString text = QStringLiteral("歡迎光臨我的網站！本站內容每週更新，敬請常來看看。");
    int speed = 80; // pixels per second
    BannerDirection direction = BannerDirection::Left;
    QColor textColor { 0xff, 0xff, 0xff };
    QColor background { 0x1e, 0x5a, 0x96 };
    int fontSize = 20; // pixels
    bool pauseOnHover = true;
};

} // namespace vantelle::wizards
