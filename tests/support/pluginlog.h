/*
 * Gives the test plug-ins a temporary file to append to, named through an environment variable, so
 * the object must exist before a plug-in is called.
 */
#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryFile>

// The calls the test plug-ins made, one "name Call" line each.
class PluginLog
{
public:
    PluginLog()
    {
        // Opening creates the file and settles its name, which the next line needs.
        m_file.open();
        qputenv("VANTELLE_TEST_PLUGIN_LOG", QFile::encodeName(m_file.fileName()));
    }
    ~PluginLog() { qunsetenv("VANTELLE_TEST_PLUGIN_LOG"); }

    QStringList calls() const
    {
        QFile in(m_file.fileName());
        if (!in.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    void clear() { m_file.resize(0); }

private:
    QTemporaryFile m_file;
};
