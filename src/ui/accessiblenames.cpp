#include "accessiblenames.h"

#include <QAccessibleWidget>
#include <QWidget>

#include "skininput.h"

namespace vantelle::ui {

namespace {

constexpr char RoleProperty[] = "vantelleAccessibleRole";

// A hot spot acts on a left press and release inside it (SkinInput); pressing it through
// the accessibility interface does the same.
class HotSpotAccessible final : public QAccessibleWidget
{
public:
    explicit HotSpotAccessible(QWidget *spot)
        : QAccessibleWidget(spot, QAccessible::Button)
    {
    }

    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            clickHotSpot(widget());
    }
};

QAccessibleInterface *roleFactory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(RoleProperty);
    if (!role.isValid())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (role.toInt() == QAccessible::Button)
        return new HotSpotAccessible(widget);
    return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
}

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void name(QWidget *window, const char *objectName, const QString &text,
    QAccessible::Role role = QAccessible::NoRole)
{
    QWidget *widget = window->findChild<QWidget *>(QLatin1String(objectName));
    if (!widget)
        return;
    // Before the name: naming may already create the cached interface.
    if (role != QAccessible::NoRole)
        widget->setProperty(RoleProperty, int(role));
    widget->setAccessibleName(text);
}

// Plain panels would otherwise be announced as frames, the role of a top-level window.
void panelsArePanes(QWidget *window)
{
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const char *kind = widget->metaObject()->className();
        if (qstrcmp(kind, "QFrame") == 0 || qstrcmp(kind, "QWidget") == 0)
            widget->setProperty(RoleProperty, int(QAccessible::Pane));
    }
}

} // namespace

void setMainWindowAccessibility(QWidget *mainWindow)
{
    installFactory();
    panelsArePanes(mainWindow);
    // The window is a frame named by its title, as a framed window would be.
    mainWindow->setProperty(RoleProperty, int(QAccessible::Window));
    name(mainWindow, "Image_Top", mainWindow->windowTitle(), QAccessible::TitleBar);
    name(mainWindow, "Image_Orvex", QStringLiteral("Orvex首頁"), QAccessible::Button);
    name(mainWindow, "Image_Minimize", QStringLiteral("最小化"), QAccessible::Button);
    name(mainWindow, "Image_Close", QStringLiteral("關閉"), QAccessible::Button);
    // Captions without their accelerator, which a screen reader announces on its own.
    name(mainWindow, "ToolButton_Set", QStringLiteral("軟件設置"));
    name(mainWindow, "ToolButton_Code", QStringLiteral("特效代碼"));
    name(mainWindow, "ToolButton_Tools", QStringLiteral("網頁工具"));
    name(mainWindow, "ToolButton_Help", QStringLiteral("軟件幫助"));
    name(mainWindow, "SpeedButton_Down", QStringLiteral("下一個"));
    name(mainWindow, "SpeedButton_Up", QStringLiteral("上一個"));
    name(mainWindow, "SpeedButton_Change", QStringLiteral("還原清單寬度"));
    name(mainWindow, "ListView_JspName", QStringLiteral("特效列表"));
    name(mainWindow, "RichEdit_Code", QStringLiteral("特效代碼"));
    name(mainWindow, "Panel_Code", QStringLiteral("代碼面板"));
    name(mainWindow, "ToolBar1", QStringLiteral("選單列"), QAccessible::ToolBar);
    name(mainWindow, "ToolBar2", QStringLiteral("特效分類"), QAccessible::ToolBar);
}

void setAboutWindowAccessibility(QWidget *aboutWindow)
{
    installFactory();
    panelsArePanes(aboutWindow);
    name(aboutWindow, "Image_Top", aboutWindow->windowTitle(), QAccessible::TitleBar);
    name(aboutWindow, "Image_Close", QStringLiteral("關閉"), QAccessible::Button);
    name(aboutWindow, "Image_Orvex", QStringLiteral("Orvex首頁"), QAccessible::Button);
    name(aboutWindow, "SpeedButton_OK", QStringLiteral("確定"));
}

} // namespace vantelle::ui
