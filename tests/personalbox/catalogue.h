#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include "catalogue/big5.h"
#include "catalogue/exedir.h"
#include "catalogue/listing.h"
#include "catalogue/records.h"
#include "folders/personalpath.h"

// A folder laid out like the one beside the executable, owned by one test.
class Catalogue
{
public:
    Catalogue() { QDir(m_dir.path()).mkpath(QStringLiteral("system")); }

    vantelle::ExeDir exeDir() const { return vantelle::ExeDir(root()); }
    QString root() const { return m_dir.path() + u'/'; }
    QString path(const QString &relative) const { return root() + relative; }
    QString indexPath() const { return path(QStringLiteral("system/personal.vrn")); }

    void write(const QString &relative, const QByteArray &bytes) const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        QVERIFY2(out.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file));
        QCOMPARE(out.write(bytes), bytes.size());
    }
    void writeIndex(const QByteArray &bytes) const
    {
        write(QStringLiteral("system/personal.vrn"), bytes);
    }
    static QByteArray read(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    QByteArray index() const { return read(indexPath()); }
    QStringList codeFiles() const
    {
        return QDir(path(QStringLiteral("personal"))).entryList(QDir::Files | QDir::Hidden);
    }

    // The list as the host shows it after a click on the Personal category.
    QStringList hostNames() const
    {
        const auto listing
            = vantelle::CategoryListing::read(exeDir(), vantelle::EffectCategory::Personal);
        QStringList names;
        for (int i = 0; i < listing.rowCount(); ++i)
            names.append(listing.row(i).caption);
        return names;
    }
    // The code file the host opens for effect `number`.
    QString hostPath(int number) const
    {
        return vantelle::resolvePersonalPath(
            exeDir(), vantelle::PersonalRecordPath(exeDir(), number));
    }
    QByteArray hostRecord(int number) const
    {
        return vantelle::ReadEffectRecord(exeDir(), vantelle::EffectCategory::Personal, number);
    }

private:
    QTemporaryDir m_dir;
};
