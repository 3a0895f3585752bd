#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vantelle::personalbox {

class PersonalStore;

// A personal effects pack: one zip file holding "personal.vrn" (a [Personal] section like
// the personal index, each record naming its code file as "personal/NNN.htm") and those
// code files, bytes as stored. It carries the effects from one machine to another.
inline constexpr char16_t PackIndexName[] = u"personal.vrn";

struct ExportSummary
{
    QString error; // empty on success
    int written = 0;
    QStringList withoutCode; // effects whose code file could not be read: packed empty
};

// Writes every effect of `store` into the pack at `path`, replacing the file atomically.
ExportSummary exportPersonalEffects(const PersonalStore &store, const QString &path);

struct ImportSummary
{
    QString error; // the pack could not be read at all; nothing was changed
    int added = 0;
    int replaced = 0;
    int unchanged = 0; // already there with the same code
    QStringList failed; // "name: reason" for effects that could not be stored
};

// Asked when an effect of the pack has the name of an existing one with other code:
// true replaces the existing effect, false adds the pack's as another effect.
using ReplaceQuestion = std::function<bool(const QString &name)>;

// Adds the pack's effects after the existing ones, in the pack's order.
ImportSummary importPersonalEffects(
    PersonalStore &store, const QString &path, const ReplaceQuestion &askReplace);

// Limits on what a pack may hold: nothing a real pack comes near.
inline constexpr qint64 MaxPackEntryBytes = 16 * 1024 * 1024;
inline constexpr qint64 MaxPackBytes = 256 * 1024 * 1024;
inline constexpr int MaxPackEntries = 10000;

} // namespace vantelle::personalbox
