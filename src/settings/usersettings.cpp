/*
 * Opens a QSettings on the INI file for the length of one read or write, with value() and
 * setValue() as the shared way in and out, the defaults applied in the getters and a failed write
 * turned into a message.
 */
#include "usersettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace vantelle::settings {

namespace {

const QString PageEncodingKey = QStringLiteral("Output/PageEncoding");
const QString SyntaxColouringKey = QStringLiteral("CodeBox/SyntaxColouring");

} // namespace

UserSettings::UserSettings()
    : UserSettings(defaultFilePath())
{
}

UserSettings::UserSettings(const QString &filePath)
    : m_filePath(filePath)
{
}

QString UserSettings::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/vantelle/vantelle.conf");
}

QVariant UserSettings::value(const QString &key) const
{
    return QSettings(m_filePath, QSettings::IniFormat).value(key);
}

QString UserSettings::setValue(const QString &key, const QVariant &value)
{
    QSettings file(m_filePath, QSettings::IniFormat);
    file.setValue(key, value);
    // QSettings may put off writing; without sync() the status could still be NoError for a file
    // that cannot be written.
    file.sync();
    const QSettings::Status status = file.status();
    if (status == QSettings::NoError)
        return {};
    return status == QSettings::FormatError ? QStringLiteral("設定檔的格式不對，沒有改寫。")
                                            : QStringLiteral("無法寫入設定檔。");
}

charset::PageEncoding UserSettings::pageEncoding() const
{
    const auto stored = charset::encodingOfLabel(value(PageEncodingKey).toString().toLatin1());
    return stored.value_or(charset::PageEncoding::Big5);
}

QString UserSettings::setPageEncoding(charset::PageEncoding encoding)
{
    return setValue(PageEncodingKey, QString::fromLatin1(charset::label(encoding)));
}

bool UserSettings::syntaxColouring() const
{
    const QVariant stored = value(SyntaxColouringKey);
    // A missing key gives an invalid QVariant, which toBool() would turn into false, so it is
    // tested first to keep colouring on by default.
    return !stored.isValid() || stored.toBool();
}

QString UserSettings::setSyntaxColouring(bool on)
{
    return setValue(SyntaxColouringKey, on);
}

} // namespace vantelle::settings
