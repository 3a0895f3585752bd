#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtTest>

#include "catalogue/listing.h"
#include "catalogue/records.h"
#include "fixture.h"
#include "folders/personalpath.h"

// The fixture with what the personal box's tests look at: the personal index, the
// personal code files, and the list and records the host reads from them.
class Catalogue : public Fixture
{
public:
    QString indexPath() const { return path(QStringLiteral("system/personal.vrn")); }

    void writeIndex(const QByteArray &bytes) const
    {
        write(QStringLiteral("system/personal.vrn"), bytes);
    }
    QByteArray index() const { return readFile(indexPath()); }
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
};
