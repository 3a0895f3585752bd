#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vantelle::personalbox {

// What was being typed when the host closed the box. The host gives no chance to ask,
// so the edits wait in a file of their own until the box opens again; no effect changes.
struct Draft
{
    int row = -1; // the effect being edited, -1 for a new one
    QByteArray record; // its record at the time, to recognise it again
    QString name;
    QString code;
};

// Returns the reason for the user when the draft cannot be written, empty otherwise.
QString writeDraft(const QString &path, const Draft &draft);

// Reads the draft and removes its file.
std::optional<Draft> takeDraft(const QString &path);

} // namespace vantelle::personalbox
