// The remembered settings: where they live, what they read as, and a file that cannot be
// written.
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "settings/usersettings.h"

using namespace Qt::StringLiterals;
using vantelle::charset::PageEncoding;
using vantelle::settings::UserSettings;

class TestUserSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void inTheConfigurationFolder();
    void remembered();
    void notUnderstoodReadsAsDefault();
    void unwritable();

private:
    std::unique_ptr<QTemporaryDir> m_config;
};

void TestUserSettings::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
}

void TestUserSettings::inTheConfigurationFolder()
{
    QCOMPARE(UserSettings().filePath(), m_config->filePath(u"vantelle/vantelle.conf"_s));
    QCOMPARE(UserSettings().pageEncoding(), PageEncoding::Big5);
    QVERIFY(!QFile::exists(UserSettings().filePath())); // reading writes nothing
}

void TestUserSettings::remembered()
{
    UserSettings window;
    const UserSettings box; // another object on the same file sees the change at once
    QCOMPARE(window.setPageEncoding(PageEncoding::Utf8), QString());
    QCOMPARE(box.pageEncoding(), PageEncoding::Utf8);
    QFile file(window.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("PageEncoding=utf-8"));
    QCOMPARE(window.setPageEncoding(PageEncoding::Big5), QString());
    QCOMPARE(UserSettings().pageEncoding(), PageEncoding::Big5);

    // Syntax colouring is on until turned off, and kept beside the page encoding.
    QVERIFY(box.syntaxColouring());
    QCOMPARE(window.setSyntaxColouring(false), QString());
    QVERIFY(!box.syntaxColouring());
    QCOMPARE(box.pageEncoding(), PageEncoding::Big5);
}

void TestUserSettings::notUnderstoodReadsAsDefault()
{
    QDir().mkpath(m_config->filePath(u"vantelle"_s));
    QFile file(m_config->filePath(u"vantelle/vantelle.conf"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Output]\nPageEncoding=shift_jis\n");
    file.close();
    QCOMPARE(UserSettings().pageEncoding(), PageEncoding::Big5);
}

void TestUserSettings::unwritable()
{
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders");
    const QString folder = m_config->filePath(u"vantelle"_s);
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    UserSettings settings;
    const QString error = settings.setPageEncoding(PageEncoding::Utf8);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    QVERIFY(!error.isEmpty());
    // The choice is not in force, here or for anyone else in the process.
    QCOMPARE(settings.pageEncoding(), PageEncoding::Big5);
    QCOMPARE(UserSettings().pageEncoding(), PageEncoding::Big5);
}

QTEST_GUILESS_MAIN(TestUserSettings)
#include "tst_usersettings.moc"
