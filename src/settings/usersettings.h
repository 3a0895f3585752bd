#pragma once

#include <QString>
#include <QVariant>

#include "catalogue/charset.h"

namespace vantelle::settings {

// The choices the program remembers between runs, in one INI file in the user's
// configuration folder. Every value is read from the file when asked for and written at
// once, so that the personal box, which keeps an object of its own, sees what the window
// chose. A value missing or not understood reads as its default.
//
// A new remembered choice is a key and a pair of accessors here; the code box's font and
// colour are on purpose not remembered.
class UserSettings
{
public:
    // $XDG_CONFIG_HOME/vantelle/vantelle.conf (~/.config when the variable is not set).
    UserSettings();
    explicit UserSettings(const QString &filePath);

    static QString defaultFilePath();
    QString filePath() const { return m_filePath; }

    // The encoding of the pages and personal code files written from now on; Big5 unless
    // the user chose UTF-8.
    charset::PageEncoding pageEncoding() const;
    // Empty when the choice was written, otherwise why not; the choice is then not in force.
    QString setPageEncoding(charset::PageEncoding encoding);

    // Whether the code box colours the code; on unless the user turned it off.
    bool syntaxColouring() const;
    QString setSyntaxColouring(bool on);

private:
    QVariant value(const QString &key) const;
    QString setValue(const QString &key, const QVariant &value);

    QString m_filePath;
};

} // namespace vantelle::settings
