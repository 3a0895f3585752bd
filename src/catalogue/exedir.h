#pragma once

#include <QString>
#include <QStringView>

namespace vantelle {

// The folder of the running executable, with its trailing '/'. Every data path the
// program reads or writes hangs off it; tests point it at a copy of a fixture catalogue.
class ExeDir
{
public:
    explicit ExeDir(const QString &folder);
    static ExeDir ofApplication();

    const QString &path() const { return m_path; }
    QString file(QStringView relative) const { return m_path + relative; }

private:
    QString m_path;
};

} // namespace vantelle
