#pragma once

#include <QObject>

#include <functional>

#include "settings/usersettings.h"

class QAction;
class QMenu;

namespace vantelle::ui {

// The checkable pair 「網頁編碼：Big5」 / 「網頁編碼：UTF-8」 (Set_Big5, Set_Utf8) of the
// settings menu. A choice is written to the user's settings at once; one that cannot be
// written is reported through `failed` and the items go back to what is in force.
class PageEncodingItems final : public QObject
{
public:
    PageEncodingItems(
        QMenu *menu, settings::UserSettings &settings, std::function<void(const QString &)> failed);

    // Checks the item of the choice in force (the settings file may have changed).
    void refresh();

private:
    void choose(charset::PageEncoding encoding);

    settings::UserSettings &m_settings;
    std::function<void(const QString &)> m_failed;
    QAction *m_big5 = nullptr;
    QAction *m_utf8 = nullptr;
};

} // namespace vantelle::ui
