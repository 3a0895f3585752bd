/*
 * Reads and writes the remembered choices through a QSettings object made anew for each call; its
 * destructor writes out what was set.
 */
#include "usersettings.h"

#include <QSettings>

namespace vantelle::ui::usersettings {

namespace {

QSettings store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("vantelle"),
        QStringLiteral("vantelle"));
}

// Renaming this key would lose the saved choice.
const QString SyntaxColouringKey = QStringLiteral("CodeBox/SyntaxColouring");

} // namespace

bool syntaxColouring()
{
    return store().value(SyntaxColouringKey, true).toBool();
}

void setSyntaxColouring(bool on)
{
    store().setValue(SyntaxColouringKey, on);
}

} // namespace vantelle::ui::usersettings
