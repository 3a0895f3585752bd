#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "catalogue/big5.h"
#include "catalogue/exedir.h"

// A catalogue folder of the test's own, laid out like the folder beside the executable.
// The user's remembered settings start empty for each fixture.
class Fixture
{
public:
    Fixture()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("images"));
        QDir(m_dir.path()).mkpath(QStringLiteral("system"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    vantelle::ExeDir exeDir() const { return vantelle::ExeDir(m_dir.path() + u'/'); }
    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    void write(const QString &relative, const QByteArray &bytes) const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        QVERIFY2(out.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file));
        QCOMPARE(out.write(bytes), bytes.size());
    }
    // Text given in UTF-8, written as Big5 with CR LF line ends.
    void writeText(const QString &relative, const QString &text) const
    {
        write(relative, vantelle::big5::encode(text));
    }
    QByteArray read(const QString &relative) const { return readFile(path(relative)); }
    static QByteArray readFile(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // Copies a test plug-in built beside the tests into system/ under the given name.
    void installPlugin(const QString &built, const QString &asName) const
    {
        const QString from = QStringLiteral(VANTELLE_TEST_PLUGIN_DIR "/") + built;
        const QString to = path(QStringLiteral("system/") + asName);
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::remove(to);
        QVERIFY2(QFile::copy(from, to), qPrintable(from));
    }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_config;
};
