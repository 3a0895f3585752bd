/*
 * Keeps a pair of exclusive menu items in step with the page encoding held in the user settings. A
 * click goes to choose(), which stores the encoding and then calls refresh(), so the check marks
 * come from the settings and not from the click. The same refresh runs each time the menu is about
 * to show.
 */
#include "encodingmenu.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QMenu>

namespace vantelle::ui {

using charset::PageEncoding;

PageEncodingItems::PageEncodingItems(
    QMenu *menu, settings::UserSettings &settings, std::function<void(const QString &)> failed)
    : QObject(menu)
    , m_settings(settings)
    , m_failed(std::move(failed))
{
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    auto item = [&](const char *name, const QString &text, PageEncoding encoding) {
        auto *action = new QAction(text, menu);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        group->addAction(action);
        menu->addAction(action);
        // Bound to triggered, which setChecked() does not emit, so refresh() can move the marks
        // without writing the settings again.
        connect(action, &QAction::triggered, this, [this, encoding] { choose(encoding); });
        return action;
    };
    m_big5 = item("Set_Big5", QStringLiteral("網頁編碼：Big5"), PageEncoding::Big5);
    m_utf8 = item("Set_Utf8", QStringLiteral("網頁編碼：UTF-8"), PageEncoding::Utf8);
    connect(menu, &QMenu::aboutToShow, this, &PageEncodingItems::refresh);
    refresh();
}

void PageEncodingItems::refresh()
{
    const bool utf8 = m_settings.pageEncoding() == PageEncoding::Utf8;
    m_utf8->setChecked(utf8);
    m_big5->setChecked(!utf8);
}

void PageEncodingItems::choose(PageEncoding encoding)
{
    const QString error = m_settings.setPageEncoding(encoding);
    refresh();
    if (!error.isEmpty())
        m_failed(QStringLiteral("無法記住網頁編碼的設定：\n")
            + QDir::toNativeSeparators(m_settings.filePath()) + u'\n' + error);
}

} // namespace vantelle::ui
